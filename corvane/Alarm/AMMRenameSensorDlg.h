// Gives one sensor a new name.
#pragma once

#include "corvane/views/TitleLineViewBase.h"

class BEXLabel;
class BEXLineEdit;

class AMMRenameSensorDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit AMMRenameSensorDlg(QWidget* parent = nullptr);
    bool SetExeParam(unsigned int sensorID, _tagFunc_Page_Jump_Param param) override;
    BEXLineEdit* nameEdit() const { return m_name; }

public slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Set by SetExeParam and looked up again by slot_Enter before a save.
    unsigned int m_sensorID = 0;
    // These widgets are created with body() as parent, so Qt's parent ownership deletes them and
    // the page needs no destructor for them.
    BEXLabel* m_label;
    BEXLineEdit* m_name;
    BEXLabel* m_info;
};
