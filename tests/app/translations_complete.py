#!/usr/bin/env python3
"""Every text the windows pass through tr() has a finished German and French translation.

Qt's lupdate collects the texts of app/ afresh into copies of the .ts files: a copy that
changes names a text without its entry (or one no longer used), and each translation must
keep its source's placeholders (%1, ...), its hint separator (|) and an accelerator (&)
where the source has one.

usage: translations_complete.py LUPDATE SOURCE_DIR
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def Problems(ts_path):
    problems = []
    for context in ET.parse(ts_path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            source = message.findtext('source') or ''
            translation = message.find('translation')
            text = translation.text or ''
            where = f'{os.path.basename(ts_path)}: {name}: {source!r}'
            if translation.get('type') in ('unfinished', 'vanished', 'obsolete') or not text:
                problems.append(f'{where} has no finished translation')
                continue
            if sorted(re.findall(r'%\d', source)) != sorted(re.findall(r'%\d', text)):
                problems.append(f'{where}: placeholders differ in {text!r}')
            if source.count('|') != text.count('|'):
                problems.append(f'{where}: hint parts differ in {text!r}')
            if ('&' in source.replace('&&', '')) != ('&' in text.replace('&&', '')):
                problems.append(f'{where}: accelerator differs in {text!r}')
    return problems


def main():
    lupdate, source_dir = sys.argv[1], sys.argv[2]
    app = os.path.join(source_dir, 'app')
    originals = sorted(glob.glob(os.path.join(app, 'translations', 'arcwell_*.ts')))
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        copies = []
        for original in originals:
            copy = os.path.join(scratch, os.path.basename(original))
            shutil.copyfile(original, copy)
            copies.append(copy)
        sources = sorted(glob.glob(os.path.join(app, '*.cpp')) + glob.glob(os.path.join(app, '*.h')))
        subprocess.run([lupdate, '-silent', '-no-obsolete', '-locations', 'none', *sources, '-ts', *copies],
                       check=True)
        for original, copy in zip(originals, copies):
            with open(original, encoding='utf-8') as a, open(copy, encoding='utf-8') as b:
                if a.read() != b.read():
                    problems.append(f'{os.path.basename(original)} is not what lupdate collects from app/: '
                                    f'run lupdate -no-obsolete -locations none app/*.cpp app/*.h -ts ...')
            problems += Problems(copy)
    for problem in problems:
        print(problem)
    return 1 if problems or not originals else 0


if __name__ == '__main__':
    sys.exit(main())
