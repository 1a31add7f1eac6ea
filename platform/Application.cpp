#include "platform/Application.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

namespace trev {
namespace {
QPointer<QWidget>& MainForm() {
    static QPointer<QWidget> form;
    return form;
}

// Where Debian's Wine fonts lie.
constexpr const char* kDossierPolicesWine = "/usr/share/wine/fonts/";
}  // namespace

QWidget* MainFormWindow() { return MainForm().data(); }

void SetMainFormWindow(QWidget* form) { MainForm() = form; }

std::string ApplicationTitle() { return QGuiApplication::applicationDisplayName().toStdString(); }

void ChargePolicesConception() {
    static bool fait = false;
    if (fait) return;
    fait = true;
    for (const char* fichier : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(kDossierPolicesWine) + QString::fromLatin1(fichier));
}

bool ChargeTraductionsQt() {
    static QTranslator* traduction = nullptr;
    if (traduction) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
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
