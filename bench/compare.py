#!/usr/bin/env python3
"""Times `vorkel run` on the benchmarks here, side by side with SWI-Prolog and
GNU Prolog (compiled to native code with gplc) on the same workloads.

usage: bench/compare.py VORKEL_BINARY [NAME ...] [--runs N]

NAME is a benchmark: bench/NAME.SAY and NAME.ASK for Vorkel, and its Prolog
counterpart bench/peers/NAME.pl (or bench/NAME.pl) for the peers; the default
is every benchmark that has a counterpart. Each round runs every system once
on the benchmark, in turn, so that a change in the machine's load reaches all
of them alike; the first round warms up and is not counted, then N rounds
(default 5) give the median wall seconds. A benchmark whose warm-up takes
Vorkel less than 0.1 s (startup, count) gets at least 51 rounds, as a few runs
of a few milliseconds say little; times below 0.1 s are printed to 0.1 ms. A
peer that is not installed is left out and said so. Vorkel's first output line
is the answer (bench/run.sh checks it against the expected one): a peer that
prints another first line is shown as wrong rather than timed (GNU Prolog has
no unbounded integers: bigfib and fact overflow there). The peak memory comes
from one more run under GNU time.

Exit status 1 when Vorkel failed on a benchmark, 0 otherwise.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PEERS = os.path.join(HERE, 'peers')
SHORT_SECONDS = 0.1  # a warm-up of Vorkel below this makes a benchmark short
SHORT_ROUNDS = 51    # the least number of counted rounds of a short benchmark



def peer_source(name):
    for path in (os.path.join(PEERS, name + '.pl'), os.path.join(HERE, name + '.pl')):
        if os.path.exists(path):
            return path
    return None


def benchmarks():
    """Every NAME with NAME.SAY, NAME.ASK and a Prolog counterpart, sorted."""
    names = [f[:-4] for f in os.listdir(HERE) if f.endswith('.SAY')]
    return sorted(n for n in names if os.path.exists(os.path.join(HERE, n + '.ASK')) and peer_source(n))


class System:
    """One program that runs the benchmarks: a name and the command of each."""

    def __init__(self, name, command, note=''):
        self.name = name
        self.command = command  # NAME -> argv, or None when it cannot run NAME
        self.note = note        # why it is missing, when it is


def vorkel_system(binary):
    return System('vorkel', lambda name: [binary, 'run', os.path.join(HERE, name + '.SAY'),
                                          os.path.join(HERE, name + '.ASK')])


def swipl_system():
    if shutil.which('swipl') is None:
        return System('swipl', None, 'not installed (Debian: swi-prolog-nox)')
    return System('swipl', lambda name: ['swipl', '-q', '-g', 'main', '-t', 'halt', peer_source(name)]
                  if peer_source(name) else None)


def gplc_system(names, work):
    """Compiles each peer program with gplc once; the runs time the binaries."""
    if shutil.which('gplc') is None:
        return System('gplc', None, 'not installed (Debian: gprolog)')
    built = {}
    for name in names:
        if not peer_source(name):
            continue
        source = os.path.join(work, name + '.pl')
        with open(peer_source(name)) as peer, open(source, 'w') as out:
            out.write(peer.read() + '\n:- initialization(main).\n')
        binary = os.path.join(work, name)
        made = subprocess.run(['gplc', '--no-top-level', '-o', binary, source],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if made.returncode == 0:
            built[name] = binary
    return System('gplc', lambda name: [built[name]] if name in built else None)


def run_once(argv):
    """Wall seconds and the first output line of one run (None when it failed)."""
    start = time.perf_counter()
    done = subprocess.run(argv, cwd=HERE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    lines = done.stdout.decode('latin-1').splitlines()
    first = lines[0] if lines and done.returncode == 0 else None
    return seconds, first


def peak_megabytes(argv):
    if not os.path.exists('/usr/bin/time'):
        return None
    done = subprocess.run(['/usr/bin/time', '-f', '%M'] + argv, cwd=HERE,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        return int(done.stderr.decode().strip().splitlines()[-1]) / 1024
    except (ValueError, IndexError):
        return None


def measure(name, systems, runs):
    """Per system: the median seconds and the peak MB, or a reason instead;
    and the number of rounds counted."""
    argvs = {s.name: s.command(name) if s.command else None for s in systems}
    times = {s.name: [] for s in systems}
    wrong = {}
    answer = None  # Vorkel's first line; systems[0] is Vorkel and runs first
    rounds = runs
    round_number = 0
    while round_number <= rounds:
        for system in systems:
            argv = argvs[system.name]
            if argv is None or system.name in wrong:
                continue
            if system is not systems[0] and answer is None:
                wrong[system.name] = 'not run (no answer of vorkel)'
                continue
            seconds, first = run_once(argv)
            if system is systems[0] and answer is None:
                answer = first
            if first is None or first != answer:
                wrong[system.name] = 'failed' if first is None else 'wrong: ' + first[:24]
            elif round_number > 0:
                times[system.name].append(seconds)
            elif system is systems[0] and seconds < SHORT_SECONDS:
                rounds = max(runs, SHORT_ROUNDS)
        round_number += 1
    results = {}
    for system in systems:
        argv = argvs[system.name]
        if argv is None:
            results[system.name] = (None, None, system.note or 'did not compile')
        elif system.name in wrong:
            results[system.name] = (None, None, wrong[system.name])
        else:
            results[system.name] = (statistics.median(times[system.name]), peak_megabytes(argv), '')
    return results, rounds


def seconds_text(seconds):
    """Eight columns: to the millisecond, below 0.1 s to a tenth of one."""
    return f'{seconds:8.4f}' if seconds < SHORT_SECONDS else f'{seconds:8.3f}'


def main():
    args = sys.argv[1:]
    runs = 5
    if '--runs' in args:
        i = args.index('--runs')
        runs = int(args[i + 1])
        del args[i:i + 2]
    if not args or runs < 1:
        print(__doc__)
        return 2
    binary = os.path.abspath(args[0])
    names = args[1:] or benchmarks()
    unknown = [n for n in names if not os.path.exists(os.path.join(HERE, n + '.SAY'))]
    if unknown:
        print('unknown benchmark: ' + ', '.join(unknown))
        return 2

    with tempfile.TemporaryDirectory() as work:
        systems = [vorkel_system(binary), swipl_system(), gplc_system(names, work)]
        for system in systems:
            if system.command is None:
                print(f'{system.name}: {system.note}; left out')
        print(f'median wall seconds of {runs} interleaved runs after one warm-up; '
              'ratio = vorkel / peer (below 1: Vorkel is faster); peak MB')
        header = f'{"benchmark":10} {"vorkel":>8}'
        for system in systems[1:]:
            header += f' {system.name:>8} {"ratio":>6}'
        header += '   ' + '  '.join(f'{s.name + " MB":>9}' for s in systems)
        print(header)
        status = 0
        for name in names:
            results, rounds = measure(name, systems, runs)
            own, _, own_note = results['vorkel']
            if own is None:
                status = 1
            line = f'{name:10} ' + (seconds_text(own) if own is not None else f'{own_note:>8}')
            notes = [] if rounds == runs else [f'{rounds} runs']
            for system in systems[1:]:
                seconds, _, note = results[system.name]
                if seconds is None:
                    line += f' {"-":>8} {"-":>6}'
                    if system.command is not None:
                        notes.append(f'{system.name} {note}')
                else:
                    ratio = f'{own / seconds:6.2f}' if own is not None else f'{"-":>6}'
                    line += f' {seconds_text(seconds)} {ratio}'
            peaks = []
            for system in systems:
                peak = results[system.name][1]
                peaks.append(f'{peak:9.1f}' if peak is not None else f'{"-":>9}')
            line += '   ' + '  '.join(peaks)
            if notes:
                line += '   (' + '; '.join(notes) + ')'
            print(line, flush=True)
    return status


if __name__ == '__main__':
    sys.exit(main())
