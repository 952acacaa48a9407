// The one parse of XML from devices and files: pugixml plus the kit's refusals.
//
// Always refused: an empty text, a NUL byte before the end, a text longer than the size limit,
// a DOCTYPE, entities other than the five predefined ones and numeric references, text beside the
// top-level elements, malformed markup. References are decoded in place, so the tree holds the
// plain texts. Processing instructions are dropped.
#pragma once

#include <pugixml.hpp>

#include <cstddef>

namespace markup {

struct ParseOptions {
    size_t maxSize = 16u * 1024u * 1024u;
    // Deepest element nesting accepted; the root element is level 1. 0: no limit.
    size_t maxDepth = 0;
    // Exactly one top-level element; otherwise a fragment of several is taken.
    bool singleRoot = false;
    bool keepComments = false;
    // Refuse control characters other than tab, line feed and carriage return, which XML cannot
    // carry and a writer could not write back.
    bool refuseControlChars = false;
};

// Parses the bytes into the tree. False leaves the tree empty. Zero bytes at the very end are not
// part of the text.
bool CheckedParse(pugi::xml_document& tree, const char* bytes, size_t length, const ParseOptions& options);

} // namespace markup
