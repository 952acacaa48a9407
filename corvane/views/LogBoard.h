// Log filter board: a title, an All button and one toggle button per log type, each carrying
// bits of a 32-bit type mask.
#pragma once

#include <QLabel>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "corvane/config/LocalOtherDataManager.h"
#include "corvane/widgets/BEXWidgets.h"

// A toggle button that carries a mask.
class OptionButton : public BEXButton
{
    Q_OBJECT
public:
    OptionButton(const QString& text, QWidget* parent);
    ~OptionButton() override;

    void setSelect(bool select);

    tuint32 m_mask = 0;
    bool m_bSelect = false;

signals:
    void sig_sendSelectAndMask(bool bSelect, tuint32 mask);

public slots:
    void slot_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The pointing hand, and the look of the flag as the mouse is over the button.
    void hoverLook();

    QString m_hoverStyle;
    QString m_normalStyle;
    QString m_selectStyle;
};

class LogBoard : public QLabel
{
    Q_OBJECT
public:
    explicit LogBoard(QWidget* parent = nullptr);
    ~LogBoard() override;

    void setTitle(const QString& title);
    void addSubButton(const QString& text, unsigned int mask);
    tuint32 getSelectMask() const;
    void resetAllButtonState();
    void removeAllButton();
    void clear();
    void resizeItem(int x, int y, int width, int height);

    OptionButton* allButton() const { return m_pAllBtn; }
    const QList<OptionButton*>& subButtons() const { return m_subButtons; }

    int m_height = 0;

signals:
    void sig_sendMask(tuint32 mask);

public slots:
    void slot_clickedAllBtn();
    void slot_clickedSubBtn(bool bSelect, tuint32 mask);

private:
    QLabel* m_pTitle;
    OptionButton* m_pAllBtn;
    QList<OptionButton*> m_subButtons;
    tuint32 m_subMask = 0;
};
