#include "tools/umbracast/umbracast_run.h"

#include "tools/umbracast/composite.h"
#include "tools/umbracast/help_text.h"
#include "tools/umbracast/options.h"
#include "tools/umbracast/png_io.h"
#include "tools/umbracast/shadower.h"

namespace {

const char* const PROGRAM = "umbracast: ";

// The object sits at the origin; the shadow's position is relative to it.
constexpr CIntPair OBJECT_POSITION(0, 0);

int Fail(std::ostream& err, const std::string& message) {
  err << PROGRAM << message << "\n";
  return EXIT_FAILED;
}

}  // namespace

int RunUmbracast(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  UmbracastOptions options;
  std::string error;
  if (!ParseOptions(args, options, error)) {
    err << PROGRAM << error << "\n" << "Try 'umbracast --help' for the options.\n";
    return EXIT_USAGE;
  }

  ShadowerReference shadower;
  if (shadower.get() == nullptr) return Fail(err, "the shadower object gave no IComUmbracast interface");
  if (options.help) {
    WriteHelp(out, *shadower.get());
    return EXIT_DONE;
  }

  RgbaImage object;
  if (!ReadPng(options.input, object, error)) return Fail(err, error);

  for (const std::string& note : ApplyParameters(*shadower.get(), options.parameters)) err << PROGRAM << note << "\n";

  RenderedShadow shadow;
  if (!RenderShadowOf(*shadower.get(), object, OBJECT_POSITION, options.layout, shadow, error))
    return Fail(err, error);

  const std::string shadowPath =
      options.shadowOut.empty() ? DeriveOutputPath(options.input, "-shadow") : options.shadowOut;
  const std::string compositePath =
      options.compositeOut.empty() ? DeriveOutputPath(options.input, "-composite") : options.compositeOut;

  if (shadow.widHei.x > 0 && shadow.widHei.y > 0) {
    if (!WritePng(shadowPath, ShadowPicture(shadow), error)) return Fail(err, error);
    out << "wrote " << shadowPath << " (shadow " << shadow.widHei.x << " x " << shadow.widHei.y << " at "
        << shadow.position.x << "," << shadow.position.y << ")\n";
  } else {
    err << PROGRAM << "the shadow is empty; " << shadowPath << " not written\n";
  }
  RgbaImage composite = CompositePicture(object, OBJECT_POSITION, shadow, options.background);
  if (!WritePng(compositePath, composite, error)) return Fail(err, error);
  out << "wrote " << compositePath << " (composite " << composite.width << " x " << composite.height << ")\n";
  return EXIT_DONE;
}
