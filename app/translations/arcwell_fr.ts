<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ArchiveStatus</name>
    <message>
        <source>No such file</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>A folder, not a ZIP archive</source>
        <translation>Un dossier, pas une archive ZIP</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Accès refusé</translation>
    </message>
    <message>
        <source>Read error</source>
        <translation>Erreur de lecture</translation>
    </message>
    <message>
        <source>Empty file, not a ZIP archive</source>
        <translation>Fichier vide, pas une archive ZIP</translation>
    </message>
    <message>
        <source>Not a ZIP archive</source>
        <translation>Pas une archive ZIP</translation>
    </message>
    <message>
        <source>Damaged: %1</source>
        <translation>Endommagée : %1</translation>
    </message>
    <message>
        <source>New archive</source>
        <translation>Nouvelle archive</translation>
    </message>
    <message>
        <source>%1 Files</source>
        <translation>%1 fichiers</translation>
    </message>
</context>
<context>
    <name>CommandReport</name>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 en échec : %2</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... et %1 de plus</translation>
    </message>
    <message>
        <source>1 entry</source>
        <translation>1 entrée</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 entrées</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 fichier</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 fichiers</translation>
    </message>
    <message>
        <source>1 folder</source>
        <translation>1 dossier</translation>
    </message>
    <message>
        <source>%1 folders</source>
        <translation>%1 dossiers</translation>
    </message>
    <message>
        <source>Cannot extract to %1: %2</source>
        <translation>Impossible d&apos;extraire dans %1 : %2</translation>
    </message>
    <message>
        <source>Nothing extracted: no entry is selected</source>
        <translation>Rien d&apos;extrait : aucune entrée n&apos;est sélectionnée</translation>
    </message>
    <message>
        <source>Stopped: %1 extracted to %2</source>
        <translation>Arrêté : %1 extrait(s) dans %2</translation>
    </message>
    <message>
        <source>Extraction failed: %1</source>
        <translation>Échec de l&apos;extraction : %1</translation>
    </message>
    <message>
        <source>%1 extracted to %2</source>
        <translation>%1 extrait(s) dans %2</translation>
    </message>
    <message>
        <source>%1 added to %2</source>
        <translation>%1 ajouté(s) à %2</translation>
    </message>
    <message>
        <source>Nothing added: no file was chosen</source>
        <translation>Rien d&apos;ajouté : aucun fichier n&apos;a été choisi</translation>
    </message>
    <message>
        <source>Cancelled: nothing added to %1</source>
        <translation>Annulé : rien d&apos;ajouté à %1</translation>
    </message>
    <message>
        <source>Adding to %1 failed: %2</source>
        <translation>Échec de l&apos;ajout à %1 : %2</translation>
    </message>
    <message>
        <source>%1 before the failure</source>
        <translation>%1 avant l&apos;échec</translation>
    </message>
    <message>
        <source>%1 could not be added to %2:</source>
        <translation>%1 n&apos;a (ont) pas pu être ajouté(s) à %2 :</translation>
    </message>
    <message>
        <source>Some files could not be added: %1</source>
        <translation>Certains fichiers n&apos;ont pas pu être ajoutés : %1</translation>
    </message>
    <message>
        <source>Stopped: %1</source>
        <translation>Arrêté : %1</translation>
    </message>
    <message>
        <source>Nothing added: %1 already holds every file</source>
        <translation>Rien d&apos;ajouté : %1 contient déjà chaque fichier</translation>
    </message>
    <message>
        <source>Nothing deleted: no entry is selected</source>
        <translation>Rien de supprimé : aucune entrée n&apos;est sélectionnée</translation>
    </message>
    <message>
        <source>Deleting from %1 failed: %2</source>
        <translation>Échec de la suppression dans %1 : %2</translation>
    </message>
    <message>
        <source>Nothing deleted: no entry matched</source>
        <translation>Rien de supprimé : aucune entrée ne correspondait</translation>
    </message>
    <message>
        <source>%1 deleted from %2</source>
        <translation>%1 supprimée(s) de %2</translation>
    </message>
    <message>
        <source>%1 repaired: %2 recovered</source>
        <translation>%1 réparée : %2 récupérée(s)</translation>
    </message>
    <message>
        <source>Repairing %1 failed: %2</source>
        <translation>Échec de la réparation de %1 : %2</translation>
    </message>
    <message>
        <source>%1 is sound: nothing to repair</source>
        <translation>%1 est saine : rien à réparer</translation>
    </message>
</context>
<context>
    <name>DesktopActions</name>
    <message>
        <source>it cannot be read</source>
        <translation>elle ne peut pas être lue</translation>
    </message>
    <message>
        <source>Cannot extract %1: %2</source>
        <translation>Impossible d&apos;extraire %1 : %2</translation>
    </message>
    <message>
        <source>Nothing extracted: %1 holds no entries</source>
        <translation>Rien d&apos;extrait : %1 ne contient aucune entrée</translation>
    </message>
    <message>
        <source>UnZip %1</source>
        <translation>Décompresser %1</translation>
    </message>
    <message>
        <source>Adding Files To %1</source>
        <translation>Ajout de fichiers à %1</translation>
    </message>
    <message>
        <source>Cannot make the folder %1</source>
        <translation>Impossible de créer le dossier %1</translation>
    </message>
    <message>
        <source>Extract to</source>
        <translation>Extraire dans</translation>
    </message>
</context>
<context>
    <name>HostServices</name>
    <message>
        <source>Password for %1</source>
        <translation>Mot de passe de %1</translation>
    </message>
    <message>
        <source>Password for %1 in %2</source>
        <translation>Mot de passe de %1 dans %2</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Open a frame of its own, not the windows of the running one.</source>
        <translation>Ouvrir un cadre à part, pas les fenêtres de celui qui tourne.</translation>
    </message>
    <message>
        <source>ZIP archives to open, one window each.</source>
        <translation>Archives ZIP à ouvrir, une fenêtre chacune.</translation>
    </message>
</context>
<context>
    <name>TMDIChild</name>
    <message>
        <source>%1 already exists.

Choose another name for the new archive, or open that one with File &gt; Open.</source>
        <translation>%1 existe déjà.

Choisissez un autre nom pour la nouvelle archive, ou ouvrez celle-ci avec Fichier &gt; Ouvrir.</translation>
    </message>
    <message>
        <source>Nothing extracted: %1 holds no entries</source>
        <translation>Rien d&apos;extrait : %1 ne contient aucune entrée</translation>
    </message>
    <message>
        <source>Nothing extracted: %1 cannot be read: %2</source>
        <translation>Rien d&apos;extrait : %1 ne peut pas être lue : %2</translation>
    </message>
    <message>
        <source>Cannot view %1: it is a folder</source>
        <translation>Impossible d&apos;afficher %1 : c&apos;est un dossier</translation>
    </message>
    <message>
        <source>Cannot view %1: it could not be extracted</source>
        <translation>Impossible d&apos;afficher %1 : il n&apos;a pas pu être extrait</translation>
    </message>
    <message>
        <source>Cannot view %1: no application opens it</source>
        <translation>Impossible d&apos;afficher %1 : aucune application ne l&apos;ouvre</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>No application is set to open %1.</source>
        <translation>Aucune application n&apos;est définie pour ouvrir %1.</translation>
    </message>
    <message>
        <source>Open With...</source>
        <translation>Ouvrir avec...</translation>
    </message>
    <message>
        <source>Cannot start %1 for %2</source>
        <translation>Impossible de lancer %1 pour %2</translation>
    </message>
    <message>
        <source>%1 opened with %2</source>
        <translation>%1 ouvert avec %2</translation>
    </message>
    <message>
        <source>Nothing added to %1: stored by their names alone, these files would take the same name:</source>
        <translation>Rien d&apos;ajouté à %1 : enregistrés sous leur seul nom, ces fichiers prendraient le même nom :</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... et %1 de plus</translation>
    </message>
    <message>
        <source>Keep the paths below the chosen folders, or choose one file of each name.</source>
        <translation>Gardez les chemins sous les dossiers choisis, ou choisissez un seul fichier de chaque nom.</translation>
    </message>
    <message>
        <source>Delete %1 from %2?</source>
        <translation>Supprimer %1 de %2 ?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Cannot repair %1: %2</source>
        <translation>Impossible de réparer %1 : %2</translation>
    </message>
    <message>
        <source>Cannot make a folder to drag the entries from</source>
        <translation>Impossible de créer un dossier d&apos;où glisser les entrées</translation>
    </message>
    <message>
        <source>Filter (Ctrl+F): part of a path, or a pattern such as *.txt</source>
        <translation>Filtre (Ctrl+F) : une partie d&apos;un chemin, ou un motif comme *.txt</translation>
    </message>
    <message>
        <source>Nothing tested: the filter lists no entry</source>
        <translation>Rien de testé : le filtre n&apos;affiche aucune entrée</translation>
    </message>
    <message>
        <source>Cannot test %1: %2</source>
        <translation>Impossible de tester %1 : %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>The comment of %1 was not written: %2</source>
        <translation>Le commentaire de %1 n&apos;a pas été écrit : %2</translation>
    </message>
    <message>
        <source>Comment written to %1</source>
        <translation>Commentaire écrit dans %1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Taux</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Répertoire</translation>
    </message>
    <message>
        <source>MDI Child</source>
        <translation>Fenêtre MDI</translation>
    </message>
    <message>
        <source>&amp;Action</source>
        <translation>A&amp;ction</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Réparer</translation>
    </message>
    <message>
        <source>UnZip</source>
        <translation>Décompresser</translation>
    </message>
    <message>
        <source>UnZip To...</source>
        <translation>Décompresser vers...</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>Add To Zip</source>
        <translation>Ajouter au Zip</translation>
    </message>
    <message>
        <source>Delete files</source>
        <translation>Supprimer des fichiers</translation>
    </message>
    <message>
        <source>Properties...</source>
        <translation>Propriétés...</translation>
    </message>
    <message>
        <source>Special</source>
        <translation>Spécial</translation>
    </message>
    <message>
        <source>Select All Files</source>
        <translation>Sélectionner tous les fichiers</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Sélectionner</translation>
    </message>
    <message>
        <source>Unselect All Files</source>
        <translation>Désélectionner tous les fichiers</translation>
    </message>
    <message>
        <source>UnZip To</source>
        <translation>Décompresser vers</translation>
    </message>
    <message>
        <source>Save New Archive As</source>
        <translation>Enregistrer la nouvelle archive sous</translation>
    </message>
    <message>
        <source>Zip Files (*.zip)</source>
        <translation>Fichiers Zip (*.zip)</translation>
    </message>
    <message>
        <source>Disk %1/%2</source>
        <translation>Disquette %1/%2</translation>
    </message>
    <message>
        <source>Insert Diskette %1</source>
        <translation>Insérez la disquette %1</translation>
    </message>
    <message>
        <source>New archive</source>
        <translation>Nouvelle archive</translation>
    </message>
    <message>
        <source>%1 of %2 Files</source>
        <translation>%1 sur %2 fichiers</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>File related commands</source>
        <translation>Commandes des fichiers</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>Créer un nouveau fichier</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Ouvrir un fichier existant</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Close current file</source>
        <translation>Fermer le fichier courant</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Quitter l&apos;application</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>Fe&amp;nêtre</translation>
    </message>
    <message>
        <source>Window related commands such as Tile and Cascade</source>
        <translation>Commandes des fenêtres comme Mosaïque et Cascade</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>Arrange windows to overlap</source>
        <translation>Disposer les fenêtres en les superposant</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Mosaïque</translation>
    </message>
    <message>
        <source>Arrange windows without overlap</source>
        <translation>Disposer les fenêtres sans superposition</translation>
    </message>
    <message>
        <source>&amp;Arrange Icons</source>
        <translation>&amp;Réorganiser les icônes</translation>
    </message>
    <message>
        <source>Arrange window icons at bottom of main window</source>
        <translation>Réorganiser les icônes des fenêtres en bas de la fenêtre principale</translation>
    </message>
    <message>
        <source>&amp;Minimize All</source>
        <translation>&amp;Tout réduire</translation>
    </message>
    <message>
        <source>Minimize all windows</source>
        <translation>Réduire toutes les fenêtres</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Help topics</source>
        <translation>Rubriques d&apos;aide</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Arcwell Application</source>
        <translation>Application Arcwell</translation>
    </message>
    <message>
        <source>Open|</source>
        <translation>Ouvrir|</translation>
    </message>
    <message>
        <source>Exit|</source>
        <translation>Quitter|</translation>
    </message>
    <message>
        <source>Open Zip File</source>
        <translation>Ouvrir un fichier Zip</translation>
    </message>
    <message>
        <source>This archive is no longer there; it is taken off the recent archives.</source>
        <translation>Cette archive n&apos;existe plus ; elle est retirée des archives récentes.</translation>
    </message>
    <message>
        <source>About Arcwell</source>
        <translation>À propos d&apos;Arcwell</translation>
    </message>
    <message>
        <source>A ZIP archive manager.</source>
        <translation>Un gestionnaire d&apos;archives ZIP.</translation>
    </message>
    <message>
        <source>Zip Files (*.zip *.z[0-9][0-9] *.[0-9][0-9][0-9])</source>
        <translation>Fichiers Zip (*.zip *.z[0-9][0-9] *.[0-9][0-9][0-9])</translation>
    </message>
</context>
<context>
    <name>TNameEncodingMenu</name>
    <message>
        <source>Name Encoding</source>
        <translation>Codage des noms</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Guess the code page of the names that do not say theirs</source>
        <translation>Deviner la page de code des noms qui ne donnent pas la leur</translation>
    </message>
    <message>
        <source>Automatic (%1)</source>
        <translation>Automatique (%1)</translation>
    </message>
</context>
<context>
    <name>TOpenWithDialog</name>
    <message>
        <source>Open With</source>
        <translation>Ouvrir avec</translation>
    </message>
    <message>
        <source>Open %1 with:</source>
        <translation>Ouvrir %1 avec :</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Commande :</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Parcourir...</translation>
    </message>
    <message>
        <source>Choose a Program</source>
        <translation>Choisir un programme</translation>
    </message>
</context>
<context>
    <name>TProgressForm</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Octets</translation>
    </message>
</context>
<context>
    <name>TProgressMeter</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>about %1 s left</source>
        <translation>environ %1 s restantes</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>environ %1 min restantes</translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>environ %1 h %2 min restantes</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
</context>
<context>
    <name>TPropertiesForm</name>
    <message>
        <source>%1 byte</source>
        <translation>%1 octet</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>%1% saved</source>
        <translation>%1% gagnés</translation>
    </message>
    <message>
        <source>%1 more</source>
        <translation>%1 de plus</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>%1 of %2 (%3)</source>
        <translation>%1 sur %2 (%3)</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Stockée</translation>
    </message>
    <message>
        <source>Shrunk</source>
        <translation>Réduite (Shrink)</translation>
    </message>
    <message>
        <source>Imploded</source>
        <translation>Implosée</translation>
    </message>
    <message>
        <source>AES-encrypted</source>
        <translation>Chiffrée en AES</translation>
    </message>
    <message>
        <source>method %1</source>
        <translation>méthode %1</translation>
    </message>
    <message>
        <source>host %1</source>
        <translation>système %1</translation>
    </message>
    <message>
        <source>Entries:</source>
        <translation>Entrées :</translation>
    </message>
    <message>
        <source>Total size:</source>
        <translation>Taille totale :</translation>
    </message>
    <message>
        <source>Compressed size:</source>
        <translation>Taille compressée :</translation>
    </message>
    <message>
        <source>Ratio:</source>
        <translation>Rapport :</translation>
    </message>
    <message>
        <source>Methods:</source>
        <translation>Méthodes :</translation>
    </message>
    <message>
        <source>Encrypted:</source>
        <translation>Chiffrées :</translation>
    </message>
    <message>
        <source>Zip64:</source>
        <translation>Zip64 :</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>Made by:</source>
        <translation>Créée par :</translation>
    </message>
    <message>
        <source>Properties of %1</source>
        <translation>Propriétés de %1</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Commentaire :</translation>
    </message>
</context>
<context>
    <name>TRecentMenu</name>
    <message>
        <source>Open %1</source>
        <translation>Ouvrir %1</translation>
    </message>
</context>
<context>
    <name>TTestResultsForm</name>
    <message>
        <source>No entry was tested: the archive holds none.</source>
        <translation>Aucune entrée n&apos;a été testée : l&apos;archive n&apos;en contient aucune.</translation>
    </message>
    <message>
        <source>The entry is sound.</source>
        <translation>L&apos;entrée est saine.</translation>
    </message>
    <message>
        <source>All %1 are sound.</source>
        <translation>Les %1 sont saines.</translation>
    </message>
    <message>
        <source>%1 of %2 is bad.</source>
        <translation>%1 sur %2 est défectueuse.</translation>
    </message>
    <message>
        <source>%1 of %2 are bad.</source>
        <translation>%1 sur %2 sont défectueuses.</translation>
    </message>
    <message>
        <source>Test of %1</source>
        <translation>Test de %1</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Raison</translation>
    </message>
</context>
<context>
    <name>TUnZipForm</name>
    <message>
        <source>UnZip</source>
        <translation>Décompresser</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Fichier</translation>
    </message>
</context>
<context>
    <name>TZipForm</name>
    <message>
        <source>Add Files To Zip</source>
        <translation>Ajouter des fichiers au Zip</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vider</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Dossier...</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Niveau</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Stocker</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Maximal</translation>
    </message>
    <message>
        <source>Keep the paths below the chosen folders</source>
        <translation>Garder les chemins sous les dossiers choisis</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Chiffrement</translation>
    </message>
    <message>
        <source>ZipCrypto (for old tools, weak)</source>
        <translation>ZipCrypto (pour les vieux outils, faible)</translation>
    </message>
    <message>
        <source>Select Files to Add</source>
        <translation>Choisir les fichiers à ajouter</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Select a Folder to Add</source>
        <translation>Choisir un dossier à ajouter</translation>
    </message>
    <message>
        <source>The two passwords differ. Type the password again in Confirm.</source>
        <translation>Les deux mots de passe diffèrent. Retapez le mot de passe dans Confirmer.</translation>
    </message>
</context>
<context>
    <name>TZippingForm</name>
    <message>
        <source>Adding Files To Zip</source>
        <translation>Ajout de fichiers au Zip</translation>
    </message>
    <message>
        <source>Current File</source>
        <translation>Fichier en cours</translation>
    </message>
    <message>
        <source>Processed</source>
        <translation>Traité</translation>
    </message>
    <message>
        <source>Compressed File</source>
        <translation>Fichier compressé</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compression</translation>
    </message>
</context>
</TS>
