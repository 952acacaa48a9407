// Small helpers shared by the device configuration pages.
#pragma once

#include <QString>
#include <QStringList>

#include "corvane/devicexml/XmlRecords.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace DevicePage {

// The one column of labelled rows of the device pages.
namespace Layout {
constexpr int kLabelX = 40;
constexpr int kLabelWidth = 260;
constexpr int kControlX = 310;
constexpr int kControlWidth = 260;
constexpr int kTop = 20;
constexpr int kRowHeight = 40;
} // namespace Layout

// The request document: the common parameters, then one empty element per name, in order.
QString RequestText(const QStringList& elements);
// Cancel and the page's OK button side by side at (x, y).
void PlaceButtons(QWidget* cancel, QWidget* ok, int x, int y);
// The device's length limit on an edit; a limit of 0 or less is none.
void SetDeviceMaxLength(QLineEdit* edit, int maxLen);
// Cuts the text to the device's limit in UTF-8 bytes; a limit of 0 or less cuts nothing.
void CutToDeviceLimit(QString& text, int maxLen);
// Replaces the items by the choices (id as item data) and makes `selected` current when listed.
void FillChoices(QComboBox* box, const XML_DEVICE_INFO::IdValueList& choices, int selected);

} // namespace DevicePage
