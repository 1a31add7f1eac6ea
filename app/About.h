// The about box "A propos": the program's picture, name, version and
// copyright read from the program file's version strings, and an OK
// button. Created once at start-up and shown modally from the menu; the
// version strings are read when it is first shown (until then its labels
// hold their design texts); at each showing it takes the background colour
// of the main window's top panel.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace trev {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // `dpi` is the screen's resolution; 0 takes the box's logical
    // resolution.
    explicit TAboutBox(QWidget* parent = nullptr, int dpi = 0);
    ~TAboutBox() override;

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QPushButton* OKButton;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void LitTextesVersion();
    void FormShow();
    int Echelle(int v) const;

    int dpi_;
    bool textesLus_ = false;
};

// The about box of the running program.
extern TAboutBox* AboutBox;

}  // namespace trev
