// What a page shows, as text, for comparing two pages widget by widget; and edits of a device
// document by element paths.
#pragma once

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <string>

class QWidget;

namespace devconfig_test {

// One line per descendant widget in child order: its class, whether it is shown and enabled
// within the page, its place, and its contents (texts, limits, items, choices, checks, values).
QStringList PageState(QWidget* page);
// Both states line for line; the failure names the lines that differ.
::testing::AssertionResult SameState(const QStringList& expected, const QStringList& actual);

// The document's text with every element at `path` ("a/b/c", from below the root) changed:
// "a/b@x" sets the attribute x, "a/b" the text. A path without its last element matches none.
std::string WithValue(const std::string& xml, const QString& path, const QString& value);
// The same with every element or attribute at `path` removed.
std::string Without(const std::string& xml, const QString& path);

} // namespace devconfig_test
