#include "font_rules.h"

#include <expat.h>

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desktop {

namespace {

// Each element of an alias rule and the element it stands in ("" for the root).
struct Place {
  std::string_view element;
  std::string_view parent;
};

constexpr Place kAliasPlaces[] = {
    {"fontconfig", ""},   {"alias", "fontconfig"}, {"family", "alias"},  {"prefer", "alias"},   {"accept", "alias"},
    {"default", "alias"}, {"family", "prefer"},    {"family", "accept"}, {"family", "default"},
};

bool isAliasElement(std::string_view element) {
  for (const Place& place : kAliasPlaces) {
    if (place.element == element) {
      return true;
    }
  }
  return false;
}

bool belongsIn(std::string_view element, std::string_view parent) {
  for (const Place& place : kAliasPlaces) {
    if (place.element == element && place.parent == parent) {
      return true;
    }
  }
  return false;
}

std::string misplaced(std::string_view element, std::string_view parent) {
  const std::string tag = "<" + std::string(element) + ">";
  if (!isAliasElement(element)) {
    return "holds " + tag + ", which font aliases may not";
  }
  if (parent.empty()) {
    return "holds " + tag + " as its root, where font aliases have <fontconfig>";
  }
  return "holds " + tag + " inside <" + std::string(parent) + ">, where font aliases have none";
}

struct Check {
  XML_Parser parser = nullptr;
  std::vector<std::string> open;  // the elements open, the outermost first
  bool declarations = false;      // the <!DOCTYPE> holds declarations of its own
  std::string problem;
};

Check& checkOf(void* data) { return *static_cast<Check*>(data); }

// The first problem is the one told; the parser stops at once.
void refuse(Check& check, std::string problem) {
  if (check.problem.empty()) {
    check.problem = std::move(problem);
  }
  XML_StopParser(check.parser, XML_FALSE);
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** /*attributes*/) {
  Check& check = checkOf(data);
  const std::string parent = check.open.empty() ? std::string() : check.open.back();
  // Kept even when refused: expat may still end an empty element.
  check.open.emplace_back(name);
  if (!belongsIn(name, parent)) {
    refuse(check, misplaced(name, parent));
  }
}

void XMLCALL onEnd(void* data, const XML_Char* /*name*/) { checkOf(data).open.pop_back(); }

// An entity may stand for a file or swell to gigabytes ("billion laughs").
// Every declaration stops the check before anything refers to it.
void XMLCALL onEntity(void* data, const XML_Char* name, int /*isParameter*/, const XML_Char* /*value*/, int /*length*/,
                      const XML_Char* /*base*/, const XML_Char* /*systemId*/, const XML_Char* /*publicId*/,
                      const XML_Char* /*notation*/) {
  refuse(checkOf(data), "declares the entity " + std::string(name) + ", which font aliases may not");
}

void XMLCALL onDoctypeStart(void* data, const XML_Char* /*name*/, const XML_Char* /*systemId*/,
                            const XML_Char* /*publicId*/, int hasInternalSubset) {
  checkOf(data).declarations = hasInternalSubset != 0;
}

// Told at the end, so that an entity among the declarations is named.
void XMLCALL onDoctypeEnd(void* data) {
  Check& check = checkOf(data);
  if (check.declarations) {
    refuse(check, "holds declarations in its <!DOCTYPE>, which font aliases may not");
  }
}

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

std::string fontRulesProblem(const std::vector<unsigned char>& bytes) {
  if (bytes.size() > INT_MAX) {
    return "too big for font rules";
  }
  // UTF-8 whatever the file declares, as fontconfig reads it.
  const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
  if (!parser) {
    return "cannot be checked (out of memory)";
  }
  Check check;
  check.parser = parser.get();
  XML_SetUserData(parser.get(), &check);
  XML_SetElementHandler(parser.get(), onStart, onEnd);
  XML_SetEntityDeclHandler(parser.get(), onEntity);
  XML_SetDoctypeDeclHandler(parser.get(), onDoctypeStart, onDoctypeEnd);
  // The <!DOCTYPE>'s external file, such as fontconfig's fonts.dtd, is never
  // read; nor is any external entity, as no handler for them is set.
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  if (XML_Parse(parser.get(), data, static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK) {
    return {};
  }
  if (!check.problem.empty()) {
    return check.problem;
  }
  return std::string("not well-formed XML (") + XML_ErrorString(XML_GetErrorCode(parser.get())) + " at line " +
         std::to_string(XML_GetCurrentLineNumber(parser.get())) + ")";
}

}  // namespace desktop
