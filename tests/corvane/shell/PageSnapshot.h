// What a page shows, as text: every label, edit (text and limit), check and radio box, combo box
// (choices and current one) and tree row below it, with whether it is shown. Two pages of one
// class that show the same give the same text. And the bytes of the pack a page built, with the
// boxes its OK showed.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <string>

#include "corvane/views/TitleViewBase.h"
#include "layer3_abstract/ConfigPack.h"
#include "tests/corvane/shell/BoxCloser.h"

inline std::string PageSnapshot(const QWidget* page)
{
    QStringList lines;
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        const QString shown = w->isVisibleTo(page) ? QStringLiteral("+") : QStringLiteral("-");
        const QString enabled = w->isEnabled() ? QString() : QStringLiteral(" disabled");
        if (auto* label = qobject_cast<const QLabel*>(w)) {
            // Line breaks and spaces that fit a text to its width are layout, not content.
            lines << shown + QStringLiteral("label ") + label->text().simplified();
        } else if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
            lines << shown + QStringLiteral("edit ") + edit->text() + QStringLiteral(" max ") +
                         QString::number(edit->maxLength()) + enabled;
        } else if (auto* text = qobject_cast<const QPlainTextEdit*>(w)) {
            lines << shown + QStringLiteral("text ") + text->toPlainText() + enabled;
        } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (button->isCheckable())
                lines << shown + QStringLiteral("check ") + button->text() +
                             (button->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off")) + enabled;
        } else if (auto* box = qobject_cast<const QComboBox*>(w)) {
            QStringList choices;
            for (int i = 0; i < box->count(); ++i)
                choices << box->itemText(i);
            lines << shown + QStringLiteral("choice ") + choices.join(QLatin1Char('|')) + QStringLiteral(" at ") +
                         QString::number(box->currentIndex()) + enabled;
        } else if (auto* tree = qobject_cast<const QTreeWidget*>(w)) {
            for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
                QStringList cells;
                for (int c = 0; c < tree->columnCount(); ++c)
                    cells << (*it)->text(c);
                lines << shown + QStringLiteral("row ") + cells.join(QLatin1Char('|')) +
                             QStringLiteral(" state ") + QString::number((*it)->checkState(0));
            }
        }
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The blocks of a page's pack in order, as bytes; empty without a pack.
inline std::string PackBytes(const CConfigPack* pack)
{
    std::string bytes;
    if (!pack)
        return bytes;
    CConfigPack::BlockInfoList blocks;
    pack->GetConfigDataList(blocks);
    for (const auto& block : blocks)
        bytes.append(block.pBuf, static_cast<size_t>(block.nLen));
    return bytes;
}

// OK on a titled page: the pack it built and the boxes it showed; empty for a page without OK.
inline std::string ConfirmPage(CFuncPageWorkLayerWidget& page)
{
    auto* titled = dynamic_cast<TitleViewBase*>(&page);
    if (!titled)
        return std::string();
    BoxCloser closer;
    titled->slot_Enter();
    std::string out = PackBytes(page.configPack());
    for (const QString& text : closer.texts)
        out += "\nbox " + text.toStdString();
    return out;
}
