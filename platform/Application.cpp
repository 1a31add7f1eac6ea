/*
 * Holds the program's process-wide application state in function-local statics created on first
 * use. The main form is kept as a QPointer, which reads as null once that widget is destroyed. An
 * optional handler is called by HandleException in place of the critical message box. The font and
 * translation loaders each guard their work with a static, so repeated calls do nothing.
 */
#include "platform/Application.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>
#include <QWidget>
#include <utility>

namespace trev {
namespace {
QPointer<QWidget>& MainForm() {
    static QPointer<QWidget> form;
    return form;
}

// Where Debian's Wine fonts lie.
constexpr const char* kDossierPolicesWine = "/usr/share/wine/fonts/";

// What HandleException calls in place of the box.
std::function<void(const std::string&)>& ExceptionHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}
}  // namespace

QWidget* MainFormWindow() { return MainForm().data(); }

void SetMainFormWindow(QWidget* form) { MainForm() = form; }

void HandleException(const std::string& message) {
    if (ExceptionHandler()) {
        ExceptionHandler()(message);
        return;
    }
    // With no main form, MainFormWindow yields null and the box has no parent window.
    QMessageBox::critical(MainFormWindow(), QString::fromStdString(ApplicationTitle()), QString::fromStdString(message));
}

void SetExceptionHandler(std::function<void(const std::string&)> handler) { ExceptionHandler() = std::move(handler); }

std::string ApplicationTitle() { return QGuiApplication::applicationDisplayName().toStdString(); }

void ChargePolicesConception() {
    static bool fait = false;
    // The flag is set before loading, so a font file that fails to load is not tried again on a
    // later call.
    if (fait) return;
    fait = true;
    // Not "tahomabd.ttf": it names itself the bold weight but holds the
    // regular strokes, so a bold Tahoma drawn from it looks regular.
    for (const char* fichier : {"tahoma.ttf", "ms_sans_serif.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(kDossierPolicesWine) + QString::fromLatin1(fichier));
}

bool ChargeTraductionsQt() {
    static QTranslator* traduction = nullptr;
    if (traduction) return true;
    // Parented to the application object, which frees it; QCoreApplication::instance() must
    // already exist here.
    auto* t = new QTranslator(QCoreApplication::instance());
    // The locale is fixed to French (France) whatever the system's is; on failure the translator
    // is deleted and the static stays null, so a later call tries again.
    if (!t->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traduction = t;
    return true;
}

}  // namespace trev
