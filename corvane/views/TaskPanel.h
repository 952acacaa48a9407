// The task panel of the pages built on TaskViewBase: a home button and the task buttons that
// "FuncPaneCfg.xml" lists for the page, rebuilt at every show.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "corvane/widgets/BEXWidgets.h"

class QFrame;

// Left-aligned text button that underlines under the mouse and wraps its text to its width.
class CTaskButton : public BEXButton
{
    Q_OBJECT
public:
    CTaskButton(const QString& text, const QString& cmdID, QWidget* parent = nullptr);

    QString CMDID() const { return m_cmdID; }
    void onNormal();
    void onHover();

signals:
    void sig_CMDIDSel(QString cmdID);

public slots:
    void slClicked(bool checked);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setLook(bool hovered);

    QString m_cmdID;
};

class CTaskPanel : public QWidget
{
    Q_OBJECT
public:
    CTaskPanel(const QString& subPageID, QWidget* parent = nullptr);

    QFrame* background() const { return m_background; }
    CTaskButton* homeButton() const { return m_home; }
    const QList<CTaskButton*>& upperButtons() const { return m_upper; }
    const QList<CTaskButton*>& lowerButtons() const { return m_lower; }
    QString subPageID() const { return m_subPageID; }

signals:
    void sig_CMDIDSel(QString cmdID);

public slots:
    void slot_CMDIDSel(const QString& cmdID);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Reads the page's subPage elements and builds the buttons; true when read without an XML error.
    bool readyPanel(const QString& path, const QString& subPageID);
    void resizeChild(int w, int h);

    QFrame* m_background;
    CTaskButton* m_home;
    QList<CTaskButton*> m_upper;
    QList<CTaskButton*> m_lower;
    QString m_subPageID;
};
