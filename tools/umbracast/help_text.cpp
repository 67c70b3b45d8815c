#include "tools/umbracast/help_text.h"

#include <string>

#include "tools/umbracast/png_io.h"
#include "tools/umbracast/shadower.h"

namespace {

std::string Range(const std::string& low, const std::string& high) { return low + " to " + high; }
std::string Range(float low, float high) { return Range(FormatFloat(low), FormatFloat(high)); }
std::string Range(int low, int high) { return Range(std::to_string(low), std::to_string(high)); }

std::string TypeName(int shadowType) {
  return shadowType == 0 ? "floor (0)" : "wall (" + std::to_string(shadowType) + ")";
}

}  // namespace

void WriteHelp(std::ostream& out, IComUmbracast& shadower) {
  const ShadowParameters defaults = ReadParameters(shadower);
  const ParameterRanges ranges = ReadRanges(shadower);
  out << "Usage: umbracast [options] INPUT.png\n"
         "\n"
         "Renders the soft shadow of the object in INPUT.png (its alpha is the object's\n"
         "silhouette) and writes the shadow as a black PNG with the shadow's alpha, and\n"
         "a composite of the object over its shadow. Each side of INPUT.png may be\n"
         "1 to "
      << PNG_MAX_SIDE
      << " pixels.\n"
         "\n"
         "Shadow parameters (a value out of range is clamped, with a note on stderr):\n"
         "  --type wall|floor|N   floor (0) or wall (any other number); default "
      << TypeName(defaults.shadowType) << "\n"
      << "  --opacity F           " << Range(ranges.opacityMin, ranges.opacityMax) << ", default "
      << FormatFloat(defaults.opacity) << "\n"
      << "  --blur N              " << Range(ranges.blurMin, ranges.blurMax) << ", default " << defaults.blur << "\n"
      << "  --offset X,Y          wall only; x " << Range(ranges.offsetMin.x, ranges.offsetMax.x) << ", y "
      << Range(ranges.offsetMin.y, ranges.offsetMax.y) << ", default " << defaults.offset.x << ","
      << defaults.offset.y << "\n"
      << "  --angle N             floor only; degrees, " << Range(ranges.angleMin, ranges.angleMax) << ", default "
      << defaults.angle << "\n"
      << "  --scale F             floor only; vertical scale, " << Range(ranges.scaleMin, ranges.scaleMax)
      << ", default " << FormatFloat(defaults.scale) << "\n"
      << "  --baseline F          floor only; floor line as a fraction of the object's\n"
         "                        height from its top, "
      << Range(ranges.baselineMin, ranges.baselineMax) << ", default " << FormatFloat(defaults.baseline)
      << "\n"
         "\n"
         "Layout of the pixmaps handed to the shadower (the pictures come out the same):\n"
         "  --inverted            alpha 255 means transparent\n"
         "  --bottom-up           rows stored last row first\n"
         "\n"
         "Output:\n"
         "  --shadow-out FILE     the shadow; default INPUT-shadow.png\n"
         "  --composite-out FILE  the composite; default INPUT-composite.png\n"
         "  --background RRGGBB   the composite's background colour; default FFFFFF\n"
         "  -h, --help            show this text\n"
         "\n"
         "Exit status: 0 done, 1 a file or the rendering failed, 2 bad command line.\n";
}
