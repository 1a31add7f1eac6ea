/*
 * Tests TaskMessageDlg and the owner-window helpers by driving each box from a hook that
 * TTaskDialog runs with the dialog on screen. ShowBox installs that hook, copies what the dialog
 * displays (title, label texts and visibility, button texts, parent) into a Shown, then ends the
 * dialog by clicking a button, by a test's own action, or by done(-99). After TaskMessageDlg
 * returns, ShowBox stores the result and clears the hook. Each test walks a table of cases through
 * ShowBox and compares the recorded fields and the result. The last test checks how OwnerWindow
 * and FocusedParentWindow choose a parent from the registered main form and the focused widget.
 */
#include "common/uVistaFuncs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/TaskDialog.h"

namespace trev {
namespace {

// What the box showed, and its answer.
struct Shown {
    std::string title, instruction, content;
    bool instructionVisible = false, contentVisible = false, iconVisible = false;
    std::vector<std::string> buttons;
    // The dialog's parent widget, compared with the expected owner's window in OwnerWindowOrder.
    QWidget* parent = nullptr;
    // Holds TaskMessageDlg's return value; -1 only marks it as not yet set.
    int result = -1;
};

// Shows the box and lets `act` close it (by default: click button `click`).
Shown ShowBox(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int click,
          const std::function<void(TTaskDialog&)>& act = {}) {
    Shown shown;
    // The hook captures shown by reference, so it must be removed before shown leaves this
    // function.
    TTaskDialog::SetShownHook([&](TTaskDialog& d) {
        shown.title = d.windowTitle().toStdString();
        shown.instruction = d.InstructionLabel()->text().toStdString();
        shown.content = d.ContentLabel()->text().toStdString();
        shown.instructionVisible = d.InstructionLabel()->isVisible();
        shown.contentVisible = d.ContentLabel()->isVisible();
        shown.iconVisible = d.IconLabel()->isVisible();
        shown.parent = d.parentWidget();
        // Buttons are recorded in the dialog's own order, which may differ from the order of the
        // requested set.
        for (QPushButton* b : d.Buttons()) shown.buttons.push_back(b->text().toStdString());
        // A custom act takes over closing entirely, and the click index is then ignored; without
        // act, an index outside the buttons ends the box with done(-99).
        if (act)
            act(d);
        else if (click >= 0 && click < static_cast<int>(d.Buttons().size()))
            d.Buttons()[static_cast<std::size_t>(click)]->click();
        else
            d.done(-99);
    });
    // The hook runs while this call is in progress, so every other field of shown is filled by the
    // time the result is stored.
    shown.result = TaskMessageDlg(msg, type, buttons, 0, nullptr);
    // Clears the hook so a later dialog cannot write into this function's dead local.
    TTaskDialog::SetShownHook({});
    return shown;
}

using Names = std::vector<std::string>;

// Each case shows the message as an error box with OK, clicks OK, and checks the split: e.g.
// "A\rB\r\nC" splits at the CR LF into "A\rB" and "C", although a lone CR comes first.
TEST(TaskMessageDlg, SplitsTheMessageIntoInstructionAndContent) {
    struct Case {
        const char* msg;
        const char* instruction;
        const char* content;
    };
    const Case cases[] = {
        {"Une seule ligne", "", "Une seule ligne"},
        {"Trevalonder n'a pas été installé correctement\r\nVeuillez réinstaller le produit",
         "Trevalonder n'a pas été installé correctement", "Veuillez réinstaller le produit"},
        {"Première\rSeconde", "Première", "Seconde"},
        {"A\rB\r\nC", "A\rB", "C"},  // a CR LF comes before a lone CR
        {"A\nB", "", "A\nB"},        // a lone LF does not split
        {"<b>pas de balise</b>\r\n", "<b>pas de balise</b>", ""},
    };
    for (const auto& c : cases) {
        const Shown s = ShowBox(c.msg, mtError, {mbOK}, 0);
        EXPECT_EQ(s.instruction, c.instruction) << c.msg;
        EXPECT_EQ(s.content, c.content) << c.msg;
        // A part is shown only when its text is non-empty; a one-line message gets no instruction,
        // so that label is hidden.
        EXPECT_EQ(s.instructionVisible, *c.instruction != '\0') << c.msg;
        EXPECT_EQ(s.contentVisible, *c.content != '\0') << c.msg;
        // The title comes from the type alone: every case here is mtError.
        EXPECT_EQ(s.title, "Erreur");
        EXPECT_EQ(s.result, mrOk);
    }
}

TEST(TaskMessageDlg, TitlesAndIconsByKind) {
    // The display name is the title expected for mtCustom only; the other types use fixed titles.
    QApplication::setApplicationDisplayName(QStringLiteral("Trevalonder7"));
    struct Case {
        TMsgDlgType type;
        const char* title;
        bool icon;
    };
    const Case cases[] = {
        {mtWarning, "Avertissement", true}, {mtError, "Erreur", true},       {mtInformation, "Information", true},
        {mtConfirmation, "Confirmation", true}, {mtCustom, "Trevalonder7", false},
    };
    for (const auto& c : cases) {
        const Shown s = ShowBox("x", c.type, {mbOK}, 0);
        EXPECT_EQ(s.title, c.title);
        EXPECT_EQ(s.iconVisible, c.icon) << c.title;
    }
}

// The box orders buttons itself: e.g. {mbCancel, mbNo, mbYes} shows Oui, Non, Annuler, and
// clicking index 1 returns mrNo. Help is not shown in any case here, and an empty set or Help
// alone shows OK.
TEST(TaskMessageDlg, ButtonsInOrderAndTheirResults) {
    struct Case {
        const char* name;
        TMsgDlgButtons buttons;
        Names shown;
        int click;
        int result;
    };
    const Case cases[] = {
        {"OK and Help", {mbOK, mbHelp}, {"OK"}, 0, mrOk},
        {"four custom, the fourth",
         {mbYesToAll, mbAll, mbIgnore, mbNoToAll},
         {"&Ignorer", "&Tous", "Non &pour tout", "O&ui pour tout"},
         3,
         mrYesToAll},
        {"four custom, the first", {mbIgnore, mbAll, mbNoToAll, mbYesToAll}, {"&Ignorer", "&Tous", "Non &pour tout", "O&ui pour tout"}, 0, mrIgnore},
        {"All alone", {mbAll}, {"&Tous"}, 0, mrAll},
        {"No to all", {mbOK, mbNoToAll}, {"OK", "Non &pour tout"}, 1, mrNoToAll},
        {"Yes No Cancel", {mbCancel, mbNo, mbYes}, {"&Oui", "&Non", "Annuler"}, 1, mrNo},
        {"Yes", {mbYes, mbNo}, {"&Oui", "&Non"}, 0, mrYes},
        {"Cancel", {mbOK, mbCancel}, {"OK", "Annuler"}, 1, mrCancel},
        {"Retry", {mbRetry, mbCancel}, {"Annuler", "&Réessayer"}, 1, mrRetry},
        {"Abort shown as Close", {mbAbort}, {"&Fermer"}, 0, mrAbort},
        // Without a button to show, the box shows OK as the system's does.
        {"Help alone", {mbHelp}, {"OK"}, 0, mrOk},
        {"no button", {}, {"OK"}, 0, mrOk},
    };
    for (const auto& c : cases) {
        // Every case uses mtConfirmation and clicks the button at index c.click.
        const Shown s = ShowBox("Question", mtConfirmation, c.buttons, c.click);
        EXPECT_EQ(s.buttons, c.shown) << c.name;
        EXPECT_EQ(s.result, c.result) << c.name;
    }
}

// Escape, pressed on the box's focused button, is Cancel where the box
// offers it, OK where OK is its only button, and does nothing otherwise.
TEST(TaskMessageDlg, EscapeIsCancelWhereOfferedAndOkWhereOkIsTheOnlyButton) {
    struct Case {
        const char* name;
        TMsgDlgButtons buttons;
        bool closes;
        int result;  // not closed: the first button, chosen after
    };
    const Case cases[] = {
        {"Yes Cancel", {mbYes, mbCancel}, true, mrCancel},
        {"OK Cancel", {mbOK, mbCancel}, true, mrCancel},
        {"Retry Cancel", {mbRetry, mbCancel}, true, mrCancel},
        {"OK", {mbOK}, true, mrOk},
        {"OK and Help", {mbOK, mbHelp}, true, mrOk},
        {"none", {}, true, mrOk},
        {"Yes No", {mbYes, mbNo}, false, mrYes},
        {"OK No to all", {mbOK, mbNoToAll}, false, mrOk},
        {"Retry", {mbRetry}, false, mrRetry},
        {"Abort", {mbAbort}, false, mrAbort},
        {"All", {mbAll}, false, mrAll},
    };
    for (const Case& c : cases) {
        bool closed = false;
        // click is -1 but unused, since the action closes the box itself.
        const Shown s = ShowBox("x", mtWarning, c.buttons, -1, [&](TTaskDialog& d) {
            QWidget* focused = d.focusWidget();
            // The first button must hold the focus, so the key goes to it and not to the dialog.
            EXPECT_EQ(focused, d.Buttons().front()) << c.name;
            // Falls back to the dialog itself when nothing has focus, so the key is still sent
            // after a failed focus check.
            QTest::keyClick(focused ? focused : &d, Qt::Key_Escape);
            // Hidden right after the key means Escape alone ended the dialog.
            closed = !d.isVisible();
            // A box that ignored Escape is ended with its first button, so TaskMessageDlg returns
            // and the result names that button.
            if (!closed) d.Buttons().front()->click();
        });
        EXPECT_EQ(closed, c.closes) << c.name;
        EXPECT_EQ(s.result, c.result) << c.name;
    }
}

// The close request (the title bar's button, the window manager) acts as
// Cancel: a box without Cancel refuses it and shows no close button.
TEST(TaskMessageDlg, CloseButtonOnlyWhereCancelIsOffered) {
    struct Case {
        const char* name;
        TMsgDlgButtons buttons;
        bool closable;
        int result;  // closed: Cancel; refused: the first button, chosen after
    };
    const Case cases[] = {
        {"OK", {mbOK}, false, mrOk},
        {"none", {}, false, mrOk},
        {"Help", {mbHelp}, false, mrOk},
        {"Yes No", {mbYes, mbNo}, false, mrYes},
        {"Abort", {mbAbort}, false, mrAbort},
        {"All", {mbAll}, false, mrAll},
        {"OK Cancel", {mbOK, mbCancel}, true, mrCancel},
        {"Retry Cancel", {mbRetry, mbCancel}, true, mrCancel},
    };
    for (const Case& c : cases) {
        bool closeButton = false, closed = false, stillShown = false;
        const Shown s = ShowBox("x", mtWarning, c.buttons, -1, [&](TTaskDialog& d) {
            // The close-button hint is read from the window flags, not from what the platform
            // draws.
            closeButton = d.windowFlags().testFlag(Qt::WindowCloseButtonHint);
            // QWidget::close returns false when the dialog rejects the close event.
            closed = d.close();
            stillShown = d.isVisible();
            // A refused close leaves the box open; clicking its first button lets TaskMessageDlg
            // return.
            if (stillShown) d.Buttons().front()->click();
        });
        EXPECT_EQ(closeButton, c.closable) << c.name;
        EXPECT_EQ(closed, c.closable) << c.name;
        EXPECT_EQ(stillShown, !c.closable) << c.name;
        EXPECT_EQ(s.result, c.result) << c.name;
    }
}

TEST(TaskMessageDlg, OwnerWindowOrder) {
    // Stack widgets; main and other outlive every box shown in this test.
    QWidget main;
    QWidget other;
    // panel and edit are owned by main through their parents and go with it.
    auto* panel = new QWidget(&main);
    auto* edit = new QWidget(panel);
    // StrongFocus lets edit accept the focus set below.
    edit->setFocusPolicy(Qt::StrongFocus);
    // An explicit owner comes back unchanged, even before a main form is registered.
    EXPECT_EQ(OwnerWindow(&other), &other);

    SetMainFormWindow(&main);
    // With a main form registered but nothing focused, FocusedParentWindow finds nothing and
    // OwnerWindow falls back to the main form.
    EXPECT_EQ(FocusedParentWindow(), nullptr);
    EXPECT_EQ(OwnerWindow(nullptr), &main);

    // main must be shown and active before edit can take the focus; processEvents delivers the
    // change.
    main.show();
    QApplication::setActiveWindow(&main);
    edit->setFocus();
    QApplication::processEvents();
    // Stops the test when the focus did not arrive, since the checks below depend on it.
    ASSERT_EQ(QApplication::focusWidget(), edit);
    {
        // The focused widget's parent, panel, is preferred to the main form.
        EXPECT_EQ(FocusedParentWindow(), panel);
        EXPECT_EQ(OwnerWindow(nullptr), panel);
        // The box itself belongs to the owner's window.
        EXPECT_EQ(ShowBox("x", mtInformation, {mbOK}, 0).parent, &main);
    }
    // Hiding main and unregistering it leave no main form for later tests; OwnerWindow(nullptr)
    // then has nothing to return.
    main.hide();
    SetMainFormWindow(nullptr);
    EXPECT_EQ(OwnerWindow(nullptr), nullptr);
}

}  // namespace
}  // namespace trev
