// The wizard's page and dialog templates as the simulated user interface
// holds them, built from the resource ids of wizard_resources.h: each
// control's id, kind and text, and the sizes in pixels that 8-point MS Sans
// Serif gives the resource's dialog units (pages 231 x 158 units).
#pragma once
#include <vector>

#include "platform/sim/sim_ui.h"

std::vector<platform::sim::DialogTemplate> WizardTemplates();
// Defines every template of WizardTemplates() in ui.
void DefineWizardTemplates(platform::sim::CSimUi& ui);
// The template of page or dialog id, to change it before defining it again;
// a template with id 0 when the wizard has none of that id.
platform::sim::DialogTemplate WizardTemplate(int id);
// The template without one control.
platform::sim::DialogTemplate WithoutControl(platform::sim::DialogTemplate dialog, int controlId);
