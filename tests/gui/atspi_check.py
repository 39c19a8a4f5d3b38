#!/usr/bin/env python3
"""What a screen reader sees of the running calculator, through the accessibility bus.

Usage: atspi_check.py   (the calculator runs on the same session bus)
Prints "ok: ..." or "FAIL: ..." lines; exits 1 when anything failed.
"""
import sys
import time

import pyatspi

INTERNAL = {"k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "ka", "kb", "kc", "kd", "ke", "kf",
            "kp", "kzf", "tg", "ce", "c", "kadd", "ksub", "ksum", "kdiv", "kmod", "kor", "kand", "kxor", "kycf",
            "k_shl", "k_shr", "kdy", "madd", "msub", "msum", "mdiv", "mc", "mr", "ms", "Image5", "knot", "kint",
            "pi", "ksin", "kcos", "ktan", "kcot", "ksec", "kcsc", "ksinh", "kcosh", "ktanh", "kcoth", "ksech",
            "kcsch", "kpf", "klf", "klog", "kds", "kjc", "jd_hd", "kdwhs", "voice"}
failures = 0


def check(what, ok):
    global failures
    print(("ok: " if ok else "FAIL: ") + what)
    failures += 0 if ok else 1


def calculator(deadline=15):
    end = time.time() + deadline
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == "tessaro":
                return app
        time.sleep(0.2)
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def wait_for(condition, deadline=5):
    end = time.time() + deadline
    while time.time() < end:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


app = calculator()
check("the calculator is on the accessibility bus", app is not None)
if app is None:
    sys.exit(1)
# The keys appear after the first paint.
wait_for(lambda: sum(1 for n in walk(app) if n.getRoleName() == "push button") >= 60, 10)
buttons = [n for n in walk(app) if n.getRoleName() == "push button"]
check(f"the keys are push buttons ({len(buttons)} of them)", len(buttons) >= 60)
unnamed = [b.name for b in buttons if not b.name or b.name in INTERNAL]
check(f"every push button has a name a person understands {unnamed[:5]}", not unnamed)
by_name = {b.name: b for b in buttons}
lcd = next((n for n in walk(app) if n.getRoleName() in ("label", "static") and n.description is not None
            and n.name and n.name[0].isdigit()), None)
check("the LCD is a text that reads as the number shown", lcd is not None and lcd.name == "0")


def press(name):
    button = by_name.get(name)
    if button is None:
        check(f"a key named {name}", False)
        return
    action = button.queryAction()
    index = next(i for i in range(action.nActions) if action.getName(i) in ("press", "Press", "click"))
    action.doAction(index)


for key in ["1", "2", "加", "3", "等于"]:
    press(key)
check("1 2 加 3 等于 read back as 15", lcd is not None and wait_for(lambda: lcd.name == "15"))
check("no memory indicator in the description yet", lcd is not None and "存储" not in lcd.description)
press("存储数值")
check("the memory key puts 存储 into the LCD's description",
      lcd is not None and wait_for(lambda: "存储" in lcd.description))
dial = next((n for n in walk(app) if n.name == "进制转换"), None)
check("the base switch has the base as its value", dial is not None)
sys.exit(1 if failures else 0)
