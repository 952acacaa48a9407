/*
 * Turns the widgets below a page into lines of text and compares two such lists, and rewrites
 * device documents through a DOM. PageState asks Contents for each listed widget and AddItem for
 * the rows of trees; SameState then compares two lists by position. WithValue and Without both go
 * through Edited, which parses the text, hands the elements found by Matches to an edit function
 * and writes the DOM back. Set and Drop bind such an edit to a path, and Apply passes a document
 * through a list of them. No state is kept between calls.
 */
#include "tests/corvane/devconfig/PageState.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace devconfig_test {

namespace {

// The viewports, corners and scroll bars that a scroll area makes when it is first laid out.
bool ScrollAreaPart(const QWidget* w)
{
    bool inArea = false;
    for (const QWidget* p = w->parentWidget(); p && !inArea; p = p->parentWidget())
        inArea = qobject_cast<const QAbstractScrollArea*>(p) != nullptr;
    // The class is compared exactly, since a cast to QWidget would match every widget. A label or
    // edit inside the area is still listed, because PageState tests every descendant by itself.
    return inArea && (qobject_cast<const QScrollBar*>(w) || w->metaObject() == &QWidget::staticMetaObject);
}

QString Rect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void AddItem(QStringList& out, const QTreeWidgetItem* item, int depth)
{
    QStringList cells;
    for (int c = 0; c < item->columnCount(); ++c)
        cells << item->text(c);
    // A row without a check state gives check=-1, which keeps it apart from an unchecked box (0).
    out << QStringLiteral("%1item [%2] check=%3 data=%4")
               .arg(QString(depth * 2, QLatin1Char(' ')), cells.join(QLatin1Char('|')))
               .arg(item->data(0, Qt::CheckStateRole).isValid() ? int(item->checkState(0)) : -1)
               .arg(item->data(0, Qt::UserRole).toString());
    for (int i = 0; i < item->childCount(); ++i)
        AddItem(out, item->child(i), depth + 1);
}

QString Contents(QWidget* w)
{
    QStringList parts;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        parts << QStringLiteral("text=%1 max=%2 echo=%3 readonly=%4")
                     .arg(edit->text())
                     .arg(edit->maxLength())
                     .arg(int(edit->echoMode()))
                     .arg(edit->isReadOnly());
        // The cast of a null validator is null too, so an edit without an integer validator gets
        // no range.
        if (auto* range = qobject_cast<const QIntValidator*>(edit->validator()))
            parts << QStringLiteral("range=%1..%2").arg(range->bottom()).arg(range->top());
    } else if (auto* box = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        // The hidden item data is written beside the text, so two boxes that look alike but would
        // save different values still differ.
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString();
        parts << QStringLiteral("items=[%1] current=%2").arg(items.join(QLatin1Char(','))).arg(box->currentIndex());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        parts << QStringLiteral("text=%1").arg(button->text());
        if (button->isCheckable())
            parts << QStringLiteral("checked=%1").arg(button->isChecked());
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        parts << QStringLiteral("text=%1").arg(label->text());
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        parts << QStringLiteral("range=%1..%2 value=%3").arg(slider->minimum()).arg(slider->maximum()).arg(slider->value());
    } else if (auto* time = qobject_cast<QDateTimeEdit*>(w)) {
        parts << QStringLiteral("at=%1 format=%2").arg(time->dateTime().toString(Qt::ISODate), time->displayFormat());
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        parts << QStringLiteral("columns=%1").arg(tree->columnCount());
    }
    return parts.join(QLatin1Char(' '));
}

// The elements at the path below the root, and the attribute named after '@' (none: the text).
QList<QDomElement> Matches(QDomDocument& doc, const QString& path, QString& attribute)
{
    const int at = path.indexOf(QLatin1Char('@'));
    // "ddns/password@max_len" gives the names ddns and password and the attribute max_len;
    // "@dev_type" gives no names, so the root itself is the match.
    attribute = at < 0 ? QString() : path.mid(at + 1);
    const QStringList names = (at < 0 ? path : path.left(at)).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QList<QDomElement> level{doc.documentElement()};
    // Each name replaces the level by all its children of that name, so "sensors/sensor/sms"
    // reaches the sms of every sensor. Once a name is not found the level is empty and stays so.
    for (const QString& name : names) {
        QList<QDomElement> next;
        for (const QDomElement& e : level)
            for (QDomElement c = e.firstChildElement(name); !c.isNull(); c = c.nextSiblingElement(name))
                next << c;
        level = next;
    }
    return level;
}

std::string Edited(const std::string& xml, const QString& path,
                   const std::function<void(QDomElement&, const QString&)>& edit)
{
    QDomDocument doc;
    doc.setContent(QString::fromStdString(xml));
    QString attribute;
    // The matches are collected before the first edit, so removing one does not disturb the walk.
    // The elements are handles to shared nodes: changing the copy changes the document.
    for (QDomElement e : Matches(doc, path, attribute))
        edit(e, attribute);
    return doc.toString(-1).toStdString();
}

} // namespace

QStringList PageState(QWidget* page, const QWidget* skip)
{
    QStringList out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (skip && (w == skip || skip->isAncestorOf(w)))
            continue;
        if (ScrollAreaPart(w))
            continue;
        // Visibility and enabling are taken relative to the page, so the result does not depend on
        // whether the page itself is on screen. A hidden widget's place is replaced by "-", as its
        // geometry may be left from an earlier layout.
        const bool shown = w->isVisibleTo(page);
        out << QStringLiteral("%1 shown=%2 enabled=%3 at=%4 %5")
                   .arg(QString::fromLatin1(w->metaObject()->className()))
                   .arg(shown)
                   .arg(w->isEnabledTo(page))
                   .arg(shown ? Rect(w->geometry()) : QStringLiteral("-"), Contents(w));
        if (auto* tree = qobject_cast<QTreeWidget*>(w))
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                AddItem(out, tree->topLevelItem(i), 1);
    }
    return out;
}

::testing::AssertionResult SameState(const QStringList& expected, const QStringList& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << expected.size() << " against " << actual.size() << " lines";
    // The shorter list is padded with empty lines, and the report ends after six differences.
    for (int i = 0, shown = 0; i < std::max(expected.size(), actual.size()) && shown < 6; ++i) {
        const QString e = i < expected.size() ? expected[i] : QString();
        const QString a = i < actual.size() ? actual[i] : QString();
        if (e == a)
            continue;
        ++shown;
        failure << "\n  line " << i << "\n    " << e.toStdString() << "\n    " << a.toStdString();
    }
    return failure;
}

std::string WithValue(const std::string& xml, const QString& path, const QString& value)
{
    return Edited(xml, path, [&](QDomElement& e, const QString& attribute) {
        if (!attribute.isEmpty()) {
            e.setAttribute(attribute, value);
            return;
        }
        // Child elements go as well as text, so the value becomes the element's whole content.
        while (e.hasChildNodes())
            e.removeChild(e.firstChild());
        if (!value.isEmpty())
            e.appendChild(e.ownerDocument().createTextNode(value));
    });
}

std::string Without(const std::string& xml, const QString& path)
{
    // Without an attribute the element leaves its parent together with everything below it.
    return Edited(xml, path, [](QDomElement& e, const QString& attribute) {
        if (!attribute.isEmpty())
            e.removeAttribute(attribute);
        else
            e.parentNode().removeChild(e);
    });
}

DocumentEdit Set(const char* path, const std::string& value)
{
    // The value is copied into the edit but the path only as a pointer, so the path must outlive
    // the edit, as a string literal does.
    return [=](std::string xml) { return WithValue(xml, QString::fromLatin1(path), QString::fromStdString(value)); };
}

DocumentEdit Drop(const char* path)
{
    return [=](std::string xml) { return Without(xml, QString::fromLatin1(path)); };
}

std::string Apply(std::string xml, const std::vector<DocumentEdit>& edits)
{
    // Each edit sees the result of the ones before it. An empty list returns the text as it came,
    // without a pass through the DOM.
    for (const DocumentEdit& edit : edits)
        xml = edit(std::move(xml));
    return xml;
}

} // namespace devconfig_test
