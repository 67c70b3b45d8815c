// Identifiers of the shadower's interface and class.
#pragma once
#include "platform/com_types.h"

// {326F6DB0-7B82-11D1-ACBF-0020AFE14B7D}
extern const IID IID_IComUmbracast;
// {326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}
extern const CLSID CLSID_CComUmbracast;
