#include "shadow/component/server/umbracast_class_table.h"

#include "shadow/component/component_guids.h"
#include "shadow/component/server/class_factory.h"
#include "shadow/component/server/umbracast_instance.h"
#include "shadow/component/server/umbracast_registration.h"

namespace {

CClassEntry g_classTable[] = {
    {&CLSID_CComUmbracast, &RegisterUmbracastClass, &CreateClassFactory, &CreateUmbracastInstance, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

CClassEntry* UmbracastClassTable() { return g_classTable; }
