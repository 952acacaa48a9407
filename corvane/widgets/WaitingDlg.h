// A frameless box with an animated picture and one line of text that keys cannot dismiss.
#pragma once

#include <QDialog>

class QLabel;
class QMovie;
class StretchImage;

class WaitingDlg : public QDialog
{
    Q_OBJECT
public:
    explicit WaitingDlg(QWidget* parent = nullptr);
    void setWaitText(const QString& text);
    QLabel* animationLabel() const { return m_animation; }
    QLabel* textLabel() const { return m_text; }
    QMovie* movie() const { return m_movie; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    StretchImage* m_background;
    QLabel* m_animation;
    QLabel* m_text;
    QMovie* m_movie;
};
