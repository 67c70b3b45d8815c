// The edition this engine library was built for: the one source file of the
// engine, with the shared state's start values, compiled once per edition.
#include "installer/engine/copy_install_edition.h"

SetupEdition BuiltEdition() {
#ifdef NET_EDITION
  return SetupEdition::Net;
#else
  return SetupEdition::Cd;
#endif
}
