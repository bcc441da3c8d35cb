#pragma once

#include <QDialog>
#include <QIcon>

namespace tinctor::ui {

class FormLabel;

// The information window: the program's card, made afresh at every opening and shown modally.
class InfoWindow final : public QDialog {
    Q_OBJECT

public:
    // Takes the program's name and icon from the main window.
    explicit InfoWindow(QWidget& mainWindow);

    // Writes the description and fills the lists, as every opening does before it shows.
    void prepare();

    // Prepares the window and shows it modally; returns when it has been closed.
    void run();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load(QWidget& mainWindow);
    void showIcon(const QIcon& icon);

    QIcon m_programIcon;
    QIcon m_ownIcon;
    FormLabel* m_icon;
};

} // namespace tinctor::ui
