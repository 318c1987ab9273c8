"""Parses an iCalendar file with the icalendar package and prints its events as JSON.

Exits non-zero when the file breaks a rule that a strict reader relies on: CRLF line ends, lines of
at most 75 octets, the properties an event and an alarm must have, and content lines that parse.
"""
import datetime
import json
import sys

import icalendar


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def check_text_value(name, value):
    """A TEXT value escapes its backslashes, semicolons and commas and holds no control character
    but HTAB (RFC 5545, 3.3.11); a parser that is lenient about these would not notice."""
    i = 0
    while i < len(value):
        c = value[i]
        if c == '\\':
            if i + 1 >= len(value) or value[i + 1] not in '\\;,nN':
                fail('%s has a backslash that escapes nothing: %r' % (name, value))
            i += 2
            continue
        if c in ';,':
            fail('%s has a bare %r: %r' % (name, c, value))
        if (ord(c) < 0x20 and c != '\t') or ord(c) == 0x7F:
            fail('%s holds the control character %r' % (name, c))
        i += 1


def main(path):
    data = open(path, 'rb').read()
    if not data.endswith(b'\r\n'):
        fail('the file does not end with CRLF')
    for number, line in enumerate(data.split(b'\r\n')[:-1], 1):
        if b'\n' in line or b'\r' in line:
            fail('line %d has a bare line break' % number)
        if len(line) > 75:
            fail('line %d is %d octets long' % (number, len(line)))
        line.decode('utf-8')
    for line in data.decode('utf-8').replace('\r\n ', '').split('\r\n'):
        name, _, value = line.partition(':')
        if name in ('SUMMARY', 'DESCRIPTION'):
            check_text_value(name, value)
    calendar = icalendar.Calendar.from_ical(data)
    for required in ('VERSION', 'PRODID'):
        if required not in calendar:
            fail('the calendar has no ' + required)
    events = []
    for event in calendar.walk('VEVENT'):
        for required in ('UID', 'DTSTAMP', 'DTSTART', 'SUMMARY'):
            if required not in event:
                fail('an event has no ' + required)
        start = event.decoded('DTSTART')
        end = event.decoded('DTEND')
        if isinstance(start, datetime.datetime) or not isinstance(start, datetime.date):
            fail('an event does not start on a date')
        alarms = []
        for alarm in event.walk('VALARM'):
            for required in ('ACTION', 'TRIGGER', 'DESCRIPTION'):
                if required not in alarm:
                    fail('an alarm has no ' + required)
            alarms.append(int(alarm.decoded('TRIGGER').total_seconds()))
        events.append({
            'uid': str(event['UID']),
            'summary': str(event['SUMMARY']),
            'description': str(event.get('DESCRIPTION', '')),
            'start': start.isoformat(),
            'end': end.isoformat(),
            'alarms': alarms,
        })
    print(json.dumps(events, ensure_ascii=False))


if __name__ == '__main__':
    main(sys.argv[1])
