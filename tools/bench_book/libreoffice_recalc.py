#!/usr/bin/env python3
"""Times LibreOffice's calculateAll on workbooks, for comparison with the engine's whole
recalculation (bench_book's BM_FullRecalc/*). Needs libreoffice-calc-nogui and python3-uno.

    build/tools/vts convert templates-folder/matext.vts /tmp/matext.xlsx
    python3 tools/bench_book/libreoffice_recalc.py /tmp/matext.xlsx
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path += ['/usr/lib/python3/dist-packages', '/usr/lib/libreoffice/program']
import uno  # noqa: E402
from com.sun.star.beans import PropertyValue  # noqa: E402

PORT = 2199
RUNS = 5


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def main(paths):
    profile = tempfile.mkdtemp(prefix='lo-profile-')
    office = subprocess.Popen(
        ['soffice', '--headless', '--invisible', '--norestore',
         '-env:UserInstallation=file://' + profile,
         f'--accept=socket,host=localhost,port={PORT};urp;'],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        'com.sun.star.bridge.UnoUrlResolver', local)
    url = f'uno:socket,host=localhost,port={PORT};urp;StarOffice.ComponentContext'
    for _ in range(100):
        try:
            ctx = resolver.resolve(url)
            break
        except Exception:
            time.sleep(0.3)
    else:
        office.kill()
        sys.exit('LibreOffice did not start')
    desktop = ctx.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', ctx)
    for path in paths:
        doc = desktop.loadComponentFromURL('file://' + os.path.abspath(path), '_blank', 0,
                                           (prop('Hidden', True),))
        times = []
        for _ in range(RUNS):
            start = time.perf_counter()
            doc.calculateAll()
            times.append(time.perf_counter() - start)
        times.sort()
        print(f'{os.path.basename(path)}: calculateAll median {times[RUNS // 2] * 1000:.1f} ms, '
              f'fastest {times[0] * 1000:.1f} ms')
        doc.close(True)
    try:
        desktop.terminate()
    except Exception:
        pass
    office.wait(timeout=30)


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
