#!/usr/bin/env python3
"""Checks the Windows application manifest: well-formed XML that declares
per-monitor v2 DPI awareness, Common Controls 6, asInvoker and Windows 10."""
import sys
import xml.etree.ElementTree as ET

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"
WS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
WS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def main(path):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        print(f"FAIL: {path} is not well-formed XML: {e}", file=sys.stderr)
        return 1

    failures = []

    def check(ok, message):
        if not ok:
            failures.append(message)

    check(root.tag == ASM_V1 + "assembly", f"root element is {root.tag}")
    check(root.get("manifestVersion") == "1.0", "manifestVersion is not 1.0")

    # Windows reads these only where they sit, so the paths are exact.
    settings = root.findall(f"{ASM_V3}application/{ASM_V3}windowsSettings")
    aware = [e.text.strip() for s in settings for e in s.findall(WS_2005 + "dpiAware") if e.text]
    awareness = [e.text.strip() for s in settings for e in s.findall(WS_2016 + "dpiAwareness")
                 if e.text]
    check(aware == ["true/pm"], f"dpiAware is {aware}, expected ['true/pm']")
    check(awareness and awareness[0].split(",")[0].strip() == "PerMonitorV2",
          f"dpiAwareness is {awareness}, expected PerMonitorV2 first")

    controls = [a for a in root.findall(
        f"{ASM_V1}dependency/{ASM_V1}dependentAssembly/{ASM_V1}assemblyIdentity")
        if a.get("name") == "Microsoft.Windows.Common-Controls"]
    check(len(controls) == 1, "no single dependency on Microsoft.Windows.Common-Controls")
    for a in controls:
        check(a.get("version") == "6.0.0.0", f"Common-Controls version is {a.get('version')}")
        check(a.get("type") == "win32", "Common-Controls type is not win32")
        check(a.get("publicKeyToken") == "6595b64144ccf1df", "Common-Controls publicKeyToken is wrong")
        check(a.get("processorArchitecture") == "*", "Common-Controls processorArchitecture is not *")

    levels = root.findall(f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
                          f"{ASM_V3}requestedExecutionLevel")
    check([e.get("level") for e in levels] == ["asInvoker"],
          f"requestedExecutionLevel is {[e.get('level') for e in levels]}, expected asInvoker")
    check(all(e.get("uiAccess") in (None, "false") for e in levels), "uiAccess is not false")

    systems = [e.get("Id", "").lower() for e in
               root.findall(f"{COMPAT}compatibility/{COMPAT}application/{COMPAT}supportedOS")]
    check(WINDOWS_10 in systems, f"supportedOS {systems} lacks Windows 10 {WINDOWS_10}")

    for message in failures:
        print("FAIL:", message, file=sys.stderr)
    if not failures:
        print(f"{path}: per-monitor v2 DPI, Common Controls 6, asInvoker, Windows 10")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
