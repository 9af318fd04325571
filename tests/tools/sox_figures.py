# Figures of a sound file as sox measures them, for the media checks.
import math
import re
import subprocess


def stat(path, *effect):
    """(length in seconds, RMS amplitude, maximum amplitude), after the sox effects given."""
    text = subprocess.run(['sox', path, '-n'] + list(effect) + ['stat'], capture_output=True, text=True).stderr
    get = lambda key: float(re.search(key + r':\s+(\S+)', text).group(1))
    return get('Length \\(seconds\\)'), get('RMS     amplitude'), get('Maximum amplitude')


def loudest_frequency(path):
    """The frequency of the strongest line of the spectrum, channels mixed."""
    text = subprocess.run(['sox', path, '-n', 'remix', '-', 'stat', '-freq'], capture_output=True, text=True).stderr
    rows = [l.split() for l in text.splitlines() if re.match(r'^\s*[0-9.]+\s+[0-9.e+-]+\s*$', l)]
    return float(max(rows, key=lambda r: float(r[1]))[0]) if rows else 0.0


def figures(path):
    """(length, RMS amplitude, maximum amplitude, loudest frequency)."""
    return stat(path) + (loudest_frequency(path),)


def db(a, b):
    """How many decibels apart two amplitudes are; 99 when either is silence."""
    return abs(20 * math.log10(a / b)) if a > 0 and b > 0 else 99
