// The page that changes the dwell time of one dwell item of a kind.
#pragma once

#include "corvane/live/DwellItemPageBase.h"

class BEXComboBox;
class BEXLabel;

class DwellItemDwellTimeBase : public DwellItemPageBase
{
    Q_OBJECT
public:
    DwellItemDwellTimeBase(const Kind& kind, QWidget* parent);

    BEXComboBox* choices() const { return m_choices; }

public slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void Loaded(const CCfgItem_DWellSolution::CItemInfo& item) override;

private:
    void initWidget();

    BEXLabel* m_label;
    BEXComboBox* m_choices;
};
