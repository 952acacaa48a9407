// What a page shows, as text, for comparing two pages widget by widget; and edits of a device
// document by element paths.
#pragma once

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace devconfig_test {

// One line per descendant widget in child order: its class, whether it is shown and enabled
// within the page, the place of a shown one, and its contents (texts, limits, items, choices,
// checks, values). `skip` and what it holds are left out.
QStringList PageState(QWidget* page, const QWidget* skip = nullptr);
// Both states line for line; the failure names the lines that differ.
::testing::AssertionResult SameState(const QStringList& expected, const QStringList& actual);

// The document's text with every element at `path` ("a/b/c", from below the root) changed:
// "a/b@x" sets the attribute x, "a/b" the text. A path without its last element matches none.
std::string WithValue(const std::string& xml, const QString& path, const QString& value);
// The same with every element or attribute at `path` removed.
std::string Without(const std::string& xml, const QString& path);

// Those edits as steps of a list applied in order.
using DocumentEdit = std::function<std::string(std::string)>;
DocumentEdit Set(const char* path, const std::string& value);
DocumentEdit Drop(const char* path);
std::string Apply(std::string xml, const std::vector<DocumentEdit>& edits);

} // namespace devconfig_test
