// The frame, an archive window and a form in the locale's language: Arcwell's own translation
// from the built .qm files and Qt's own for its dialogs, on the offscreen platform.
#include "Childwin.h"
#include "Main.h"
#include "Translations.h"
#include "Unzipfrm.h"
#include "Zipfrm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "support/qt_temp_dir.h"
#include "support/run.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Each menu's title, then its items ("-" for a separator).
QStringList MenuTexts(const QList<QMenu*>& menus) {
    QStringList texts;
    for (const QMenu* menu : menus) {
        texts << menu->title();
        for (const QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
    }
    return texts;
}

// The texts of form's own labels that do not fit their label, a line each.
std::string ClippedLabels(const QWidget& form) {
    std::string clipped;
    for (const QLabel* label : form.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->sizeHint().width() > label->width()) clipped += label->text().toStdString() + "\n";
    return clipped;
}

// An archive window listing a two-file archive that Python's zipfile makes.
struct TListedWindow {
    testsupport::QtTempDir folder;
    TMDIChild child;

    TListedWindow() {
        const QString archive = folder.filePath("two.zip");
        testsupport::Output({ARCWELL_PYTHON, "-c",
                             "import sys, zipfile\n"
                             "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                             "    z.writestr('a.txt', 'a'); z.writestr('b/c.txt', 'c')\n",
                             archive.toStdString()});
        child.setWindowTitle(archive);
        child.RefreshDirectory();
    }
};

// Each case runs in a program of its own, so a translator installed here stays here.
void FollowLocale(const char* lang) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", lang, 1);
}

TEST(Translations, AGermanLocaleGivesTheFrameAndQtsDialogsGermanTexts) {
    FollowLocale("de_DE.UTF-8");
    EXPECT_EQ(LoadTranslations({"/nonexistent", ARCWELL_TRANSLATIONS_DIR}), "de");
    TMainForm form;
    EXPECT_EQ(form.File1->title(), "&Datei");
    EXPECT_EQ(form.Window1->title(), "&Fenster");
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "Abbrechen");
}

// The archive window's merged menus, its status panel and the add-files dialog all read German.
TEST(Translations, AGermanLocaleGivesTheArchiveWindowAndItsFormsGermanTexts) {
    FollowLocale("de_DE.UTF-8");
    ASSERT_EQ(LoadTranslations({ARCWELL_TRANSLATIONS_DIR}), "de");
    TListedWindow window;
    EXPECT_EQ(MenuTexts(window.child.MergedMenus()),
              QStringList({"&Aktion", "Reparieren", "-", "Entpacken", "Entpacken nach...", "Anzeigen", "Prüfen", "-",
                           "Zum Zip hinzufügen", "Dateien löschen", "-", "Eigenschaften...", "Spezial",
                           "Alle Dateien auswählen", "Auswählen", "Auswahl aller Dateien aufheben", "-",
                           "Namenskodierung"}));
    EXPECT_EQ(window.child.Panel2()->text(), "2 Dateien");
    TZipForm form;
    EXPECT_EQ(form.windowTitle(), "Dateien zum Zip hinzufügen");
    EXPECT_EQ(form.BitBtn1->text(), "Wählen");
    EXPECT_EQ(form.BitBtn2->text(), "Abbrechen");
    EXPECT_EQ(form.AddFolderBtn->text(), "Ordner...");
    EXPECT_EQ(ClippedLabels(form), "");
    EXPECT_EQ(ClippedLabels(TUnZipForm()), "");
}

// With no language in the locale the same window and form keep their English texts.
TEST(Translations, TheCLocaleKeepsTheArchiveWindowEnglish) {
    FollowLocale("C");
    EXPECT_EQ(LoadTranslations({ARCWELL_TRANSLATIONS_DIR}), "");
    TListedWindow window;
    EXPECT_EQ(MenuTexts(window.child.MergedMenus()),
              QStringList({"&Action", "Fix", "-", "UnZip", "UnZip To...", "View", "Test", "-", "Add To Zip",
                           "Delete files", "-", "Properties...", "Special", "Select All Files", "Select",
                           "Unselect All Files", "-", "Name Encoding"}));
    EXPECT_EQ(window.child.Panel2()->text(), "2 Files");
    TZipForm form;
    EXPECT_EQ(form.windowTitle(), "Add Files To Zip");
    EXPECT_EQ(form.BitBtn1->text(), "Select");
}

TEST(Translations, AFrenchLocaleGivesTheFrameFrenchTexts) {
    FollowLocale("fr_FR.UTF-8");
    EXPECT_EQ(LoadTranslations({ARCWELL_TRANSLATIONS_DIR}), "fr");
    TMainForm form;
    EXPECT_EQ(form.File1->title(), "&Fichier");
    EXPECT_EQ(ClippedLabels(TZipForm()), "");
}

TEST(Translations, AnyOtherLocaleKeepsTheEnglishTexts) {
    FollowLocale("es_ES.UTF-8");
    EXPECT_EQ(LoadTranslations({ARCWELL_TRANSLATIONS_DIR}), "");
    TMainForm form;
    EXPECT_EQ(form.File1->title(), "&File");
}

}  // namespace
