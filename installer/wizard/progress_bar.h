// The progress bar of the progress page: a navy bar inside frame 1016 with
// the percentage written over it in white.
#pragma once
#include "platform/ui.h"

// Draws the bar for pos of total into control 1016 of page. dc is a drawing
// context for control 1016 or null, in which case one is got and released
// here. Draws nothing while the bar's width in pixels, (W - 2) * pos / total,
// is 0. Callable from the worker thread as well as from the page's paint
// handler. Returns 1 when done (also when nothing had to be drawn), 0 when
// there is no page, total <= 0, control 1016 is missing or no drawing
// context can be had.
int PaintProgressBar(platform::Window page, platform::DrawingContext dc, int pos, int total);
