<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ArchiveStatus</name>
    <message>
        <source>No such file</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>A folder, not a ZIP archive</source>
        <translation>Ein Ordner, kein ZIP-Archiv</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Read error</source>
        <translation>Lesefehler</translation>
    </message>
    <message>
        <source>Empty file, not a ZIP archive</source>
        <translation>Leere Datei, kein ZIP-Archiv</translation>
    </message>
    <message>
        <source>Not a ZIP archive</source>
        <translation>Kein ZIP-Archiv</translation>
    </message>
    <message>
        <source>Damaged: %1</source>
        <translation>Beschädigt: %1</translation>
    </message>
    <message>
        <source>New archive</source>
        <translation>Neues Archiv</translation>
    </message>
    <message>
        <source>%1 Files</source>
        <translation>%1 Dateien</translation>
    </message>
</context>
<context>
    <name>CommandReport</name>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>1 entry</source>
        <translation>1 Eintrag</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>1 folder</source>
        <translation>1 Ordner</translation>
    </message>
    <message>
        <source>%1 folders</source>
        <translation>%1 Ordner</translation>
    </message>
    <message>
        <source>Cannot extract to %1: %2</source>
        <translation>Entpacken nach %1 nicht möglich: %2</translation>
    </message>
    <message>
        <source>Nothing extracted: no entry is selected</source>
        <translation>Nichts entpackt: kein Eintrag ist ausgewählt</translation>
    </message>
    <message>
        <source>Stopped: %1 extracted to %2</source>
        <translation>Angehalten: %1 nach %2 entpackt</translation>
    </message>
    <message>
        <source>Extraction failed: %1</source>
        <translation>Entpacken fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>%1 extracted to %2</source>
        <translation>%1 nach %2 entpackt</translation>
    </message>
    <message>
        <source>%1 added to %2</source>
        <translation>%1 zu %2 hinzugefügt</translation>
    </message>
    <message>
        <source>Nothing added: no file was chosen</source>
        <translation>Nichts hinzugefügt: keine Datei wurde gewählt</translation>
    </message>
    <message>
        <source>Cancelled: nothing added to %1</source>
        <translation>Abgebrochen: nichts zu %1 hinzugefügt</translation>
    </message>
    <message>
        <source>Adding to %1 failed: %2</source>
        <translation>Hinzufügen zu %1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>%1 before the failure</source>
        <translation>%1 vor dem Fehler</translation>
    </message>
    <message>
        <source>%1 could not be added to %2:</source>
        <translation>%1 konnte(n) nicht zu %2 hinzugefügt werden:</translation>
    </message>
    <message>
        <source>Some files could not be added: %1</source>
        <translation>Einige Dateien konnten nicht hinzugefügt werden: %1</translation>
    </message>
    <message>
        <source>Stopped: %1</source>
        <translation>Angehalten: %1</translation>
    </message>
    <message>
        <source>Nothing added: %1 already holds every file</source>
        <translation>Nichts hinzugefügt: %1 enthält schon jede Datei</translation>
    </message>
    <message>
        <source>Nothing deleted: no entry is selected</source>
        <translation>Nichts gelöscht: kein Eintrag ist ausgewählt</translation>
    </message>
    <message>
        <source>Deleting from %1 failed: %2</source>
        <translation>Löschen aus %1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>Nothing deleted: no entry matched</source>
        <translation>Nichts gelöscht: kein Eintrag passte</translation>
    </message>
    <message>
        <source>%1 deleted from %2</source>
        <translation>%1 aus %2 gelöscht</translation>
    </message>
    <message>
        <source>%1 repaired: %2 recovered</source>
        <translation>%1 repariert: %2 wiederhergestellt</translation>
    </message>
    <message>
        <source>Repairing %1 failed: %2</source>
        <translation>Reparatur von %1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>%1 is sound: nothing to repair</source>
        <translation>%1 ist fehlerfrei: nichts zu reparieren</translation>
    </message>
</context>
<context>
    <name>DesktopActions</name>
    <message>
        <source>it cannot be read</source>
        <translation>es kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Cannot extract %1: %2</source>
        <translation>%1 kann nicht entpackt werden: %2</translation>
    </message>
    <message>
        <source>Nothing extracted: %1 holds no entries</source>
        <translation>Nichts entpackt: %1 enthält keine Einträge</translation>
    </message>
    <message>
        <source>UnZip %1</source>
        <translation>%1 entpacken</translation>
    </message>
    <message>
        <source>Adding Files To %1</source>
        <translation>Dateien zu %1 hinzufügen</translation>
    </message>
    <message>
        <source>Cannot make the folder %1</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Extract to</source>
        <translation>Entpacken nach</translation>
    </message>
</context>
<context>
    <name>HostServices</name>
    <message>
        <source>Password for %1</source>
        <translation>Passwort für %1</translation>
    </message>
    <message>
        <source>Password for %1 in %2</source>
        <translation>Passwort für %1 in %2</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Open a frame of its own, not the windows of the running one.</source>
        <translation>Einen eigenen Rahmen öffnen, nicht die Fenster des laufenden.</translation>
    </message>
    <message>
        <source>ZIP archives to open, one window each.</source>
        <translation>Zu öffnende ZIP-Archive, je ein Fenster.</translation>
    </message>
</context>
<context>
    <name>TMDIChild</name>
    <message>
        <source>%1 already exists.

Choose another name for the new archive, or open that one with File &gt; Open.</source>
        <translation>%1 existiert bereits.

Wählen Sie einen anderen Namen für das neue Archiv, oder öffnen Sie jenes mit Datei &gt; Öffnen.</translation>
    </message>
    <message>
        <source>Nothing extracted: %1 holds no entries</source>
        <translation>Nichts entpackt: %1 enthält keine Einträge</translation>
    </message>
    <message>
        <source>Nothing extracted: %1 cannot be read: %2</source>
        <translation>Nichts entpackt: %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot view %1: it is a folder</source>
        <translation>%1 kann nicht angezeigt werden: es ist ein Ordner</translation>
    </message>
    <message>
        <source>Cannot view %1: it could not be extracted</source>
        <translation>%1 kann nicht angezeigt werden: es konnte nicht entpackt werden</translation>
    </message>
    <message>
        <source>Cannot view %1: no application opens it</source>
        <translation>%1 kann nicht angezeigt werden: keine Anwendung öffnet es</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>No application is set to open %1.</source>
        <translation>Keine Anwendung ist zum Öffnen von %1 eingerichtet.</translation>
    </message>
    <message>
        <source>Open With...</source>
        <translation>Öffnen mit...</translation>
    </message>
    <message>
        <source>Cannot start %1 for %2</source>
        <translation>%1 kann für %2 nicht gestartet werden</translation>
    </message>
    <message>
        <source>%1 opened with %2</source>
        <translation>%1 mit %2 geöffnet</translation>
    </message>
    <message>
        <source>Nothing added to %1: stored by their names alone, these files would take the same name:</source>
        <translation>Nichts zu %1 hinzugefügt: nur unter ihrem Namen gespeichert, bekämen diese Dateien denselben Namen:</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>Keep the paths below the chosen folders, or choose one file of each name.</source>
        <translation>Behalten Sie die Pfade unter den gewählten Ordnern, oder wählen Sie je Name eine Datei.</translation>
    </message>
    <message>
        <source>Delete %1 from %2?</source>
        <translation>%1 aus %2 löschen?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Cannot repair %1: %2</source>
        <translation>%1 kann nicht repariert werden: %2</translation>
    </message>
    <message>
        <source>Cannot make a folder to drag the entries from</source>
        <translation>Es kann kein Ordner angelegt werden, aus dem die Einträge gezogen werden</translation>
    </message>
    <message>
        <source>Filter (Ctrl+F): part of a path, or a pattern such as *.txt</source>
        <translation>Filter (Strg+F): Teil eines Pfades, oder ein Muster wie *.txt</translation>
    </message>
    <message>
        <source>Nothing tested: the filter lists no entry</source>
        <translation>Nichts geprüft: der Filter zeigt keinen Eintrag</translation>
    </message>
    <message>
        <source>Cannot test %1: %2</source>
        <translation>%1 kann nicht geprüft werden: %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The comment of %1 was not written: %2</source>
        <translation>Der Kommentar von %1 wurde nicht geschrieben: %2</translation>
    </message>
    <message>
        <source>Comment written to %1</source>
        <translation>Kommentar in %1 geschrieben</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Verzeichnis</translation>
    </message>
    <message>
        <source>MDI Child</source>
        <translation>MDI-Fenster</translation>
    </message>
    <message>
        <source>&amp;Action</source>
        <translation>&amp;Aktion</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Reparieren</translation>
    </message>
    <message>
        <source>UnZip</source>
        <translation>Entpacken</translation>
    </message>
    <message>
        <source>UnZip To...</source>
        <translation>Entpacken nach...</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Add To Zip</source>
        <translation>Zum Zip hinzufügen</translation>
    </message>
    <message>
        <source>Delete files</source>
        <translation>Dateien löschen</translation>
    </message>
    <message>
        <source>Properties...</source>
        <translation>Eigenschaften...</translation>
    </message>
    <message>
        <source>Special</source>
        <translation>Spezial</translation>
    </message>
    <message>
        <source>Select All Files</source>
        <translation>Alle Dateien auswählen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Unselect All Files</source>
        <translation>Auswahl aller Dateien aufheben</translation>
    </message>
    <message>
        <source>UnZip To</source>
        <translation>Entpacken nach</translation>
    </message>
    <message>
        <source>Save New Archive As</source>
        <translation>Neues Archiv speichern unter</translation>
    </message>
    <message>
        <source>Zip Files (*.zip)</source>
        <translation>Zip-Dateien (*.zip)</translation>
    </message>
    <message>
        <source>Disk %1/%2</source>
        <translation>Diskette %1/%2</translation>
    </message>
    <message>
        <source>Insert Diskette %1</source>
        <translation>Diskette %1 einlegen</translation>
    </message>
    <message>
        <source>New archive</source>
        <translation>Neues Archiv</translation>
    </message>
    <message>
        <source>%1 of %2 Files</source>
        <translation>%1 von %2 Dateien</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>File related commands</source>
        <translation>Befehle für Dateien</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>Eine neue Datei anlegen</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Eine vorhandene Datei öffnen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Close current file</source>
        <translation>Die aktuelle Datei schließen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Die Anwendung beenden</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>Window related commands such as Tile and Cascade</source>
        <translation>Befehle für Fenster wie Nebeneinander und Überlappend</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>Ü&amp;berlappend</translation>
    </message>
    <message>
        <source>Arrange windows to overlap</source>
        <translation>Die Fenster überlappend anordnen</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Nebeneinander</translation>
    </message>
    <message>
        <source>Arrange windows without overlap</source>
        <translation>Die Fenster ohne Überlappung anordnen</translation>
    </message>
    <message>
        <source>&amp;Arrange Icons</source>
        <translation>Symbole &amp;anordnen</translation>
    </message>
    <message>
        <source>Arrange window icons at bottom of main window</source>
        <translation>Die Fenstersymbole unten im Hauptfenster anordnen</translation>
    </message>
    <message>
        <source>&amp;Minimize All</source>
        <translation>Alle &amp;minimieren</translation>
    </message>
    <message>
        <source>Minimize all windows</source>
        <translation>Alle Fenster minimieren</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Help topics</source>
        <translation>Hilfethemen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Arcwell Application</source>
        <translation>Arcwell-Anwendung</translation>
    </message>
    <message>
        <source>Open|</source>
        <translation>Öffnen|</translation>
    </message>
    <message>
        <source>Exit|</source>
        <translation>Beenden|</translation>
    </message>
    <message>
        <source>Open Zip File</source>
        <translation>Zip-Datei öffnen</translation>
    </message>
    <message>
        <source>This archive is no longer there; it is taken off the recent archives.</source>
        <translation>Dieses Archiv ist nicht mehr vorhanden; es wird aus den zuletzt geöffneten Archiven entfernt.</translation>
    </message>
    <message>
        <source>About Arcwell</source>
        <translation>Über Arcwell</translation>
    </message>
    <message>
        <source>A ZIP archive manager.</source>
        <translation>Eine Verwaltung für ZIP-Archive.</translation>
    </message>
    <message>
        <source>Zip Files (*.zip *.z[0-9][0-9] *.[0-9][0-9][0-9])</source>
        <translation>Zip-Dateien (*.zip *.z[0-9][0-9] *.[0-9][0-9][0-9])</translation>
    </message>
</context>
<context>
    <name>TNameEncodingMenu</name>
    <message>
        <source>Name Encoding</source>
        <translation>Namenskodierung</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Guess the code page of the names that do not say theirs</source>
        <translation>Die Codepage der Namen erraten, die ihre nicht angeben</translation>
    </message>
    <message>
        <source>Automatic (%1)</source>
        <translation>Automatisch (%1)</translation>
    </message>
</context>
<context>
    <name>TOpenWithDialog</name>
    <message>
        <source>Open With</source>
        <translation>Öffnen mit</translation>
    </message>
    <message>
        <source>Open %1 with:</source>
        <translation>%1 öffnen mit:</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Befehl:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Choose a Program</source>
        <translation>Ein Programm wählen</translation>
    </message>
</context>
<context>
    <name>TProgressForm</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
</context>
<context>
    <name>TProgressMeter</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>about %1 s left</source>
        <translation>noch etwa %1 s</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>noch etwa %1 min</translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>noch etwa %1 h %2 min</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
</context>
<context>
    <name>TPropertiesForm</name>
    <message>
        <source>%1 byte</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1% saved</source>
        <translation>%1% gespart</translation>
    </message>
    <message>
        <source>%1 more</source>
        <translation>%1 weitere</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>%1 of %2 (%3)</source>
        <translation>%1 von %2 (%3)</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Shrunk</source>
        <translation>Geschrumpft</translation>
    </message>
    <message>
        <source>Imploded</source>
        <translation>Implodiert</translation>
    </message>
    <message>
        <source>AES-encrypted</source>
        <translation>AES-verschlüsselt</translation>
    </message>
    <message>
        <source>method %1</source>
        <translation>Methode %1</translation>
    </message>
    <message>
        <source>host %1</source>
        <translation>System %1</translation>
    </message>
    <message>
        <source>Entries:</source>
        <translation>Einträge:</translation>
    </message>
    <message>
        <source>Total size:</source>
        <translation>Gesamtgröße:</translation>
    </message>
    <message>
        <source>Compressed size:</source>
        <translation>Gepackte Größe:</translation>
    </message>
    <message>
        <source>Ratio:</source>
        <translation>Verhältnis:</translation>
    </message>
    <message>
        <source>Methods:</source>
        <translation>Methoden:</translation>
    </message>
    <message>
        <source>Encrypted:</source>
        <translation>Verschlüsselt:</translation>
    </message>
    <message>
        <source>Zip64:</source>
        <translation>Zip64:</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Made by:</source>
        <translation>Erstellt von:</translation>
    </message>
    <message>
        <source>Properties of %1</source>
        <translation>Eigenschaften von %1</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Kommentar:</translation>
    </message>
</context>
<context>
    <name>TRecentMenu</name>
    <message>
        <source>Open %1</source>
        <translation>%1 öffnen</translation>
    </message>
</context>
<context>
    <name>TTestResultsForm</name>
    <message>
        <source>No entry was tested: the archive holds none.</source>
        <translation>Kein Eintrag wurde geprüft: das Archiv enthält keinen.</translation>
    </message>
    <message>
        <source>The entry is sound.</source>
        <translation>Der Eintrag ist fehlerfrei.</translation>
    </message>
    <message>
        <source>All %1 are sound.</source>
        <translation>Alle %1 sind fehlerfrei.</translation>
    </message>
    <message>
        <source>%1 of %2 is bad.</source>
        <translation>%1 von %2 ist fehlerhaft.</translation>
    </message>
    <message>
        <source>%1 of %2 are bad.</source>
        <translation>%1 von %2 sind fehlerhaft.</translation>
    </message>
    <message>
        <source>Test of %1</source>
        <translation>Prüfung von %1</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
</context>
<context>
    <name>TUnZipForm</name>
    <message>
        <source>UnZip</source>
        <translation>Entpacken</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>TZipForm</name>
    <message>
        <source>Add Files To Zip</source>
        <translation>Dateien zum Zip hinzufügen</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Wählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Ordner...</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Stufe</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Beste</translation>
    </message>
    <message>
        <source>Keep the paths below the chosen folders</source>
        <translation>Pfade unter den gewählten Ordnern behalten</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Verschlüsselung</translation>
    </message>
    <message>
        <source>ZipCrypto (for old tools, weak)</source>
        <translation>ZipCrypto (für alte Programme, schwach)</translation>
    </message>
    <message>
        <source>Select Files to Add</source>
        <translation>Hinzuzufügende Dateien wählen</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Select a Folder to Add</source>
        <translation>Einen hinzuzufügenden Ordner wählen</translation>
    </message>
    <message>
        <source>The two passwords differ. Type the password again in Confirm.</source>
        <translation>Die beiden Passwörter unterscheiden sich. Geben Sie das Passwort unter Bestätigen erneut ein.</translation>
    </message>
</context>
<context>
    <name>TZippingForm</name>
    <message>
        <source>Adding Files To Zip</source>
        <translation>Dateien werden zum Zip hinzugefügt</translation>
    </message>
    <message>
        <source>Current File</source>
        <translation>Aktuelle Datei</translation>
    </message>
    <message>
        <source>Processed</source>
        <translation>Verarbeitet</translation>
    </message>
    <message>
        <source>Compressed File</source>
        <translation>Gepackte Datei</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Kompression</translation>
    </message>
</context>
</TS>
