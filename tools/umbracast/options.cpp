#include "tools/umbracast/options.h"

#include <functional>

#include "tools/umbracast/number_parsing.h"

namespace {

// The shadower object's own numbers for the two shadow types.
constexpr int SHADOW_TYPE_FLOOR = 0;
constexpr int SHADOW_TYPE_WALL = 1;

bool ParseShadowType(const std::string& text, int& value) {
  if (text == "wall") {
    value = SHADOW_TYPE_WALL;
    return true;
  }
  if (text == "floor") {
    value = SHADOW_TYPE_FLOOR;
    return true;
  }
  return ParseInt(text, value);
}

// Each option that takes a value: its name, what the value should look
// like (for the error message), and how to store it.
struct ValueOption {
  const char* name;
  const char* expected;
  std::function<bool(const std::string&, UmbracastOptions&)> store;
};

template <typename T>
std::function<bool(const std::string&, UmbracastOptions&)> Store(bool (*parse)(const std::string&, T&),
                                                                  std::optional<T> RequestedParameters::*field) {
  return [parse, field](const std::string& text, UmbracastOptions& options) {
    T value{};
    if (!parse(text, value)) return false;
    options.parameters.*field = value;
    return true;
  };
}

const std::vector<ValueOption>& ValueOptions() {
  static const std::vector<ValueOption> table = {
      {"--type", "wall, floor or an integer", Store(ParseShadowType, &RequestedParameters::shadowType)},
      {"--opacity", "a number", Store(ParseFloat, &RequestedParameters::opacity)},
      {"--blur", "an integer", Store(ParseInt, &RequestedParameters::blur)},
      {"--offset", "two integers X,Y", Store(ParseIntPair, &RequestedParameters::offset)},
      {"--angle", "an integer", Store(ParseInt, &RequestedParameters::angle)},
      {"--scale", "a number", Store(ParseFloat, &RequestedParameters::scale)},
      {"--baseline", "a number", Store(ParseFloat, &RequestedParameters::baseline)},
      {"--background", "a colour RRGGBB",
       [](const std::string& text, UmbracastOptions& options) { return ParseColour(text, options.background); }},
      {"--shadow-out", "a file name",
       [](const std::string& text, UmbracastOptions& options) {
         options.shadowOut = text;
         return !text.empty();
       }},
      {"--composite-out", "a file name",
       [](const std::string& text, UmbracastOptions& options) {
         options.compositeOut = text;
         return !text.empty();
       }},
  };
  return table;
}

const ValueOption* FindValueOption(const std::string& name) {
  for (const ValueOption& option : ValueOptions())
    if (name == option.name) return &option;
  return nullptr;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, UmbracastOptions& options, std::string& error) {
  bool inputSeen = false;
  bool onlyFilesFollow = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (onlyFilesFollow || arg.size() < 2 || arg[0] != '-') {
      if (inputSeen) {
        error = "more than one input file: '" + options.input + "' and '" + arg + "'";
        return false;
      }
      options.input = arg;
      inputSeen = true;
      continue;
    }
    if (arg == "--") {
      onlyFilesFollow = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--inverted") {
      options.layout.inverted = true;
      continue;
    }
    if (arg == "--bottom-up") {
      options.layout.bottomUp = true;
      continue;
    }
    // "--name value" or "--name=value".
    std::string::size_type equals = arg.find('=');
    std::string name = arg.substr(0, equals);
    const ValueOption* option = FindValueOption(name);
    if (option == nullptr) {
      error = "unknown option '" + name + "'";
      return false;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      error = "option " + name + " needs a value (" + option->expected + ")";
      return false;
    }
    if (!option->store(value, options)) {
      error = "bad value '" + value + "' for " + name + ": expected " + option->expected;
      return false;
    }
  }
  if (!options.help && !inputSeen) {
    error = "no input PNG given";
    return false;
  }
  return true;
}

std::string DeriveOutputPath(const std::string& input, const std::string& suffix) {
  std::string::size_type slash = input.find_last_of('/');
  std::string::size_type nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string::size_type dot = input.find_last_of('.');
  // A leading dot belongs to the name (".hidden"), not to an extension.
  bool hasExtension = dot != std::string::npos && dot > nameStart;
  std::string stem = hasExtension ? input.substr(0, dot) : input;
  return stem + suffix + ".png";
}
