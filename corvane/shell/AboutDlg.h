#pragma once

#include "corvane/widgets/CustomFrame.h"

class AdaptImage;
class BEXLabel;
class BEXPushButton;

// The about box: program name, version, build date and notice.
class AboutDlg : public CustomDialog
{
    Q_OBJECT

public:
    explicit AboutDlg(QWidget* parent);
    ~AboutDlg() override;

    // A compiler date text ("Jan  5 2025" or "Jan 15 2025") as "yyyy/MM/dd"; empty when unreadable.
    static QString FormatBuildDate(const QString& compilerDate);

    BEXLabel* versionLine() const { return m_version; }
    BEXLabel* dateLine() const { return m_date; }
    BEXPushButton* okButton() const { return m_ok; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AdaptImage* m_icon;
    BEXLabel* m_name;
    BEXLabel* m_version;
    BEXLabel* m_date;
    BEXLabel* m_notice;
    BEXPushButton* m_ok;
};
