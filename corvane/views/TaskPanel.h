// The task panel of the pages built on TaskViewBase: a home button and the task buttons that
// "FuncPaneCfg.xml" lists for the page, rebuilt at every show.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>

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

class QAbstractButton;

// A link whose page acts on a chosen node (or on chosen rows) takes that choice from the page that
// shows the panel: it does what its twin, the page's own button for the same page, does and is
// enabled while the twin is shown and enabled; or it opens its page for the node the page names,
// disabled while that is 0. Such a link that its page binds to nothing stays disabled.
class CTaskPanel : public QWidget
{
    Q_OBJECT
public:
    CTaskPanel(const QString& subPageID, QWidget* parent = nullptr);

    // True for a command string whose page acts on a chosen node or on chosen rows.
    static bool ActsOnChosenNode(const QString& cmdID);

    void BindLink(const QString& cmdID, QAbstractButton* twin);
    // chosen() is asked at every update and at the click.
    void SetLinkNode(const QString& cmdID, std::function<unsigned int()> chosen);
    void SetLinkNode(const QString& cmdID, unsigned int nodeID);
    void SetLinkNodes(std::initializer_list<const char*> cmdIDs, unsigned int nodeID);
    // Enables each link by its choice again; a page calls it when its choice changes.
    void UpdateLinks();
    // The task button of that command string, or null.
    CTaskButton* button(const QString& cmdID) const;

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct LinkChoice
    {
        QPointer<QAbstractButton> twin;
        std::function<unsigned int()> chosen; // set instead of a twin
    };

    // Reads the page's subPage elements and builds the buttons; true when read without an XML error.
    bool readyPanel(const QString& path, const QString& subPageID);
    void resizeChild(int w, int h);
    bool linkAllowed(const QString& cmdID) const;

    QFrame* m_background;
    CTaskButton* m_home;
    QList<CTaskButton*> m_upper;
    QList<CTaskButton*> m_lower;
    QString m_subPageID;
    QHash<QString, LinkChoice> m_choices;
};
