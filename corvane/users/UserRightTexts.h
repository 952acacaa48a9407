// Shared pieces of the account pages and right panels: texts, node names, right words and the
// ID-to-item index kept beside a tree.
#pragma once

#include <QHash>
#include <QString>
#include <Qt>

class CLocalNode;
class CUserNode;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace USER_RIGHT {

QString Text(const char* key);
// The node's full name (128-byte buffer, UTF-8).
QString NodeFullName(const CLocalNode* node);
// The account's name (128-byte buffer, UTF-8).
QString AccountName(const CUserNode* user);

// One right bit with its caption key.
struct RightWord {
    unsigned long long bit;
    const char* key;
};
// The system rights in display order: the first two for every account, the rest for
// administrators.
extern const RightWord SYSTEM_RIGHT_ROWS[8];
const int SYSTEM_ROWS_OF_ALL = 2;
const int SYSTEM_ROWS_OF_ADMIN = 8;

// The words of the set bits in the table's order, joined by "; ".
QString RightWords(unsigned long long mask, const RightWord* words, int count);

// The type word of a device by its kind; empty for other kinds and for non-devices. With all
// four kinds or the first three only.
QString DeviceTypeWord(unsigned int nodeType, bool withHB7000);

// Sets the text of every column of a row centred.
void CentreRow(QTreeWidgetItem* item, int columns);

// The monitor-point right rows under root: live preview (record, PTZ, camera configuration when
// offered) and playback (backup), each with its bit under Qt::UserRole and the given state.
void AddMonitorPointRows(QTreeWidgetItem* root, bool withConfig, Qt::CheckState state);

// A plain-text message box helper: the error box with the key's text.
void ErrorBox(const char* key, QWidget* parent = nullptr);

// Items of a tree by the ID under Qt::UserRole of column 0: the first one added wins.
class ItemIndex
{
public:
    void clear() { m_items.clear(); }
    void add(unsigned int id, QTreeWidgetItem* item)
    {
        if (!m_items.contains(id))
            m_items.insert(id, item);
    }
    void remove(unsigned int id) { m_items.remove(id); }
    QTreeWidgetItem* find(unsigned int id) const { return m_items.value(id, nullptr); }

private:
    QHash<unsigned int, QTreeWidgetItem*> m_items;
};

} // namespace USER_RIGHT
