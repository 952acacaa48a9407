// Moves one sensor into another area; the area box follows the area tree while the page lives.
#pragma once

#include <deque>
#include <map>

#include "corvane/views/TitleLineViewBase.h"
#include "layer3_abstract/MyLock.h"
#include "tandrel/UpdateOperator.h"

class BEXComboBoxTree;
class BEXLabel;
class LinkButton;
class QStandardItem;

class AMMChangeAreaOfSensorDlg : public TitleLineViewBase, public CUpdateOperator
{
    Q_OBJECT
public:
    enum { ROLE_AREA = Qt::UserRole + 1 };
    struct _NodeUpdateInfoTag
    {
        unsigned int nodeID = 0;
        unsigned int parentID = 0;
        QString name;
        unsigned int kind = 0; // 0 add, 1 modify, 2 delete
    };

    explicit AMMChangeAreaOfSensorDlg(QWidget* parent = nullptr);
    ~AMMChangeAreaOfSensorDlg() override;
    bool SetExeParam(unsigned int sensorID, _tagFunc_Page_Jump_Param param) override;

    // libtandrel's thread.
    void ModifyItem(const CLocalNode* old, const CLocalNode* now, CConfigPack& pack) override;
    void AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;
    void DeleteAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;
    void UpdateCompleted() override;
    void OnAddObserver() override {}

    BEXComboBoxTree* areaBox() const { return m_box; }
    LinkButton* newAreaLink() const { return m_link; }
    // The area of the box's current entry, 0 for none.
    unsigned int CurrentArea() const;
    // Selects the area's entry in the box; false when it has none.
    bool SelectArea(unsigned int areaID);
    size_t AreaEntryCount() const { return m_areas.size(); }

signals:
    void sig_UpdateResource();

public slots:
    void slot_Enter() override;
    void slot_createNewArea();
    void slot_UpdateResource();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadAreaInfo();
    void AddEntry(unsigned int areaID, unsigned int parentID, const QString& name);
    void DropEntry(QStandardItem* entry);
    void Queue(const _NodeUpdateInfoTag& tag);

    CLock m_lock;
    std::deque<_NodeUpdateInfoTag> m_tags;
    unsigned int m_sensorID = 0;
    BEXLabel* m_label;
    BEXComboBoxTree* m_box;
    LinkButton* m_link;
    std::map<unsigned int, QStandardItem*> m_areas;
};
