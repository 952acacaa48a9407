// Helpers of the document tests: documents compared by structure, never as text.
#pragma once

#include "corvane/devicexml/XmlParse.h"

#include <QString>

#include <string>

namespace doctest {

// A canonical form of a document text: elements with their attributes sorted by name, texts
// trimmed, comments and blank texts left out. Empty when the text is not XML.
std::string Canonical(const QString& text);

// Loads the text into the wrapper; fails the test when it is refused.
void Load(XML_DEVICE_INFO::CXmlParse& xml, const QString& text);

// The reply document with the given root children.
QString Reply(const QString& children, const QString& rootAttributes = QString());

} // namespace doctest

#define EXPECT_SAME_DOC(actual, expected) EXPECT_EQ(doctest::Canonical(actual), doctest::Canonical(expected))
