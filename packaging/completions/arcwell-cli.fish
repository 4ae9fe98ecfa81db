# fish completion for arcwell-cli: its commands and each command's options.
set -l commands list extract test add delete fix
complete -c arcwell-cli -f -n "not __fish_seen_subcommand_from $commands" -a list -d 'Print the path of every entry'
complete -c arcwell-cli -f -n "not __fish_seen_subcommand_from $commands" -a extract -d 'Extract entries into a folder'
complete -c arcwell-cli -f -n "not __fish_seen_subcommand_from $commands" -a test -d 'Check entries against their CRC'
complete -c arcwell-cli -f -n "not __fish_seen_subcommand_from $commands" -a add -d 'Add files, creating the archive'
complete -c arcwell-cli -f -n "not __fish_seen_subcommand_from $commands" -a delete -d 'Delete entries'
complete -c arcwell-cli -f -n "not __fish_seen_subcommand_from $commands" -a fix -d "Rebuild a damaged archive's directory"
complete -c arcwell-cli -n "not __fish_seen_subcommand_from $commands" -l help -d 'Print the usage'
complete -c arcwell-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'Print the version'

complete -c arcwell-cli -n '__fish_seen_subcommand_from list' -s l -d 'Print the listing row of each entry'
complete -c arcwell-cli -n '__fish_seen_subcommand_from extract' -s j -d 'Put every file directly in DEST'
complete -c arcwell-cli -n '__fish_seen_subcommand_from extract' -s o -d 'Replace existing files'
complete -c arcwell-cli -n '__fish_seen_subcommand_from extract test' -s P -d 'Read the password from standard input'
complete -c arcwell-cli -n '__fish_seen_subcommand_from list extract test' -s O -x -a 'auto CP437 CP850 CP852 CP866 CP932 CP936 CP949 CP950 CP1250 CP1251 CP1252 KOI8-R UTF-8' -d 'Code page of names without a UTF-8 mark'
complete -c arcwell-cli -n '__fish_seen_subcommand_from add' -s r -d 'Recurse into folders'
complete -c arcwell-cli -n '__fish_seen_subcommand_from add' -s p -d 'Store paths'
complete -c arcwell-cli -n '__fish_seen_subcommand_from add' -s u -d 'Replace entries only with newer files'
complete -c arcwell-cli -n '__fish_seen_subcommand_from add' -s P -d 'Ask for a password (AES-256)'
complete -c arcwell-cli -n '__fish_seen_subcommand_from add' -s Z -d 'With -P: the traditional ZipCrypto'
complete -c arcwell-cli -n '__fish_seen_subcommand_from add' -s 0 -d 'Store'
complete -c arcwell-cli -n '__fish_seen_subcommand_from add' -s 1 -d 'Fast'
complete -c arcwell-cli -n '__fish_seen_subcommand_from add' -s 9 -d 'Best'
