// The function pane's home page: a scrolling grid of link boards read from "FuncPaneCfg.xml" at
// every show.
#pragma once

#include <QFrame>
#include <QList>
#include <QString>

class BEXScrollArea;
class LinkBoard;

class CFuncPanePage : public QFrame
{
    Q_OBJECT
public:
    CFuncPanePage(QWidget* parent, unsigned int viewID);
    ~CFuncPanePage() override;

    const QList<LinkBoard*>& boards() const { return m_boards; }
    QWidget* content() const { return m_content; }
    BEXScrollArea* scrollArea() const { return m_scrollArea; }
    unsigned int viewID() const { return m_viewID; }

signals:
    void sig_CMDIDSel(QString cmdID);

public slots:
    void slot_CMDIDSel(const QString& cmdID);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Reads the file and builds the boards; true when it was read without an XML error.
    bool readyPanel(const QString& path);
    void resizeChild(int w, int h);

    QString m_bgImgName;
    int m_offsetY = 0;
    int m_itemOffsetX = 0;
    int m_itemOffsetY = 0;
    int m_itemNumX = 1;
    int m_itemOffsetBtm = 0;
    int m_perX = 0;
    int m_perWidth = 0;
    QList<LinkBoard*> m_boards;
    QWidget* m_content;
    BEXScrollArea* m_scrollArea;
    unsigned int m_viewID;
};
