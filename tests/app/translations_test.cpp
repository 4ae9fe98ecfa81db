// The frame in the locale's language: Arcwell's own translation from the built .qm files and
// Qt's own for its dialogs, on the offscreen platform.
#include "Main.h"
#include "Translations.h"

#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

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

TEST(Translations, AFrenchLocaleGivesTheFrameFrenchTexts) {
    FollowLocale("fr_FR.UTF-8");
    EXPECT_EQ(LoadTranslations({ARCWELL_TRANSLATIONS_DIR}), "fr");
    TMainForm form;
    EXPECT_EQ(form.File1->title(), "&Fichier");
}

TEST(Translations, AnyOtherLocaleKeepsTheEnglishTexts) {
    FollowLocale("es_ES.UTF-8");
    EXPECT_EQ(LoadTranslations({ARCWELL_TRANSLATIONS_DIR}), "");
    TMainForm form;
    EXPECT_EQ(form.File1->title(), "&File");
}

}  // namespace
