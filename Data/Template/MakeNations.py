#!/usr/bin/env python3
# Writes Nations.sql, the nation rows of the template, from the ISO 3166-1 list of Debian's
# iso-codes package. Run once by hand when that list changes; the result is committed, so the
# build does not depend on the package.
#
# A nation's key is its ISO numeric code, which never changes and is never reused for another
# country: keys travel between files made from the template, so they must stay the same in
# every build, also when the list gains a country.
import json
import sys

SOURCE = '/usr/share/iso-codes/json/iso_3166-1.json'


def quoted(text):
    return "'" + text.replace("'", "''") + "'"


def main():
    with open(SOURCE, encoding='utf-8') as f:
        countries = json.load(f)['3166-1']
    rows = sorted(countries, key=lambda c: int(c['numeric']))
    out = sys.stdout
    out.write('-- Nations of ISO 3166-1 (written by MakeNations.py from Debian\'s iso-codes; do not edit).\n')
    out.write('-- natPk and natNumber are the ISO numeric code.\n')
    out.write('INSERT INTO tblNation (natPk, natName, natCode2, natCode3, natNumber) VALUES\n')
    lines = []
    for c in rows:
        name = c.get('common_name') or c['name']
        number = int(c['numeric'])
        lines.append('    (%d, %s, %s, %s, %d)' % (number, quoted(name), quoted(c['alpha_2']), quoted(c['alpha_3']), number))
    out.write(',\n'.join(lines) + ';\n')


if __name__ == '__main__':
    main()
