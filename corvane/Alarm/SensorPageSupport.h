// What the sensor and settings pages share: node names, camera rows of the linkage lists, the
// section bar, and the saves of a settings record and of a pack built by the page.
#pragma once

#include <QString>

#include <functional>

class CConfigPack;
class CustomButton;
class VistaTreeWidget;
class QWidget;
class CFuncPageWorkLayerWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace SensorPage {

enum { ROLE_NODE = Qt::UserRole };

// The node's name or full name read into a cleared buffer of that size; empty for an unknown node.
QString NodeName(unsigned int nodeID, bool full, int size = 128);
// The node ID a row carries in column 0.
unsigned int RowNode(const QTreeWidgetItem* row);
// The first row of the tree (in tree order) that carries the node, null for none.
QTreeWidgetItem* FindRow(QTreeWidget* tree, unsigned int nodeID);
// A camera row: the channel's full name and the name of its area (empty without one), centred;
// null, and no row, unless the node is a channel.
QTreeWidgetItem* AddCameraRow(QTreeWidget* list, unsigned int channelID);
// The area name of a camera row's column 1.
QString AreaNameOf(unsigned int channelID);
// A button of a page's button bar: text of the identifier and its icon.
CustomButton* NewButton(const char* textID, const char* icon, QWidget* parent);
// A camera list: the name and area columns of that width, a panel frame and the style.
VistaTreeWidget* NewCameraList(QWidget* parent, int columnWidth, const QString& style);
// The one-pixel bar after a section heading, fading out to the right.
QWidget* NewSectionBar(QWidget* parent);
// Hands the local settings store one modify block of the record and writes the settings; on a
// failed write the store keeps its values, "IDCS_DATA_UPDATE_FAIL" is shown and the answer is false.
bool CommitSetting(unsigned int blockID, const void* record, int size);
// Builds the page's pack with edit, then shows the wait box and saves. A builder failure or a
// save that cannot start shows "IDCS_DATA_UPDATE_FAIL" and releases the pack; false then.
bool Commit(CFuncPageWorkLayerWidget* page, const std::function<bool(CConfigPack&)>& edit, const char* waitKey);

} // namespace SensorPage
