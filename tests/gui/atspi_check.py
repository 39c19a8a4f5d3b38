#!/usr/bin/env python3
"""What a screen reader sees of the running calculator, through the accessibility bus.

Usage: atspi_check.py keys|tax|settings   (the calculator runs on the same session bus; for
"tax" its income tax panel is open, for "settings" its settings panel)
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


def press(node):
    action = node.queryAction()
    index = next(i for i in range(action.nActions) if action.getName(i).lower() in ("press", "click"))
    action.doAction(index)


def check_keys(app):
    # The keys appear after the first paint.
    wait_for(lambda: sum(1 for n in walk(app) if n.getRoleName() == "push button") >= 60, 10)
    buttons = [n for n in walk(app) if n.getRoleName() == "push button"]
    check(f"the keys are push buttons ({len(buttons)} of them)", len(buttons) >= 60)
    unnamed = [b.name for b in buttons if not b.name or b.name in INTERNAL]
    check(f"every push button has a name a person understands {unnamed[:5]}", not unnamed)
    by_name = {b.name: b for b in buttons}
    lcd = next((n for n in walk(app) if n.getRoleName() in ("text", "label", "static") and n.description is not None
                and n.name and n.name[0].isdigit()), None)
    check("the LCD is a text that reads as the number shown", lcd is not None and lcd.name == "0")
    if lcd is None:
        return

    def key(name):
        if name in by_name:
            press(by_name[name])
        else:
            check(f"a key named {name}", False)

    for name in ["1", "2", "加", "3", "等于"]:
        key(name)
    check("1 2 加 3 等于 read back as 15", wait_for(lambda: lcd.name == "15"))
    check("no memory indicator in the description yet", "存储" not in lcd.description)
    key("存储数值")
    check("the memory key puts 存储 into the LCD's description", wait_for(lambda: "存储" in lcd.description))
    dial = next((n for n in walk(app) if n.name == "进制转换"), None)
    check("the base switch is there by its name", dial is not None)


# The income tax panel, worked as a screen reader user would: boxes found by their labels,
# filled in, and the button pressed through its action.
def check_tax(app):
    def box(label):
        return next((n for n in walk(app) if n.getRoleName() == "text" and n.name == label), None)

    wait_for(lambda: box("请输入您的工资金额") is not None, 10)
    salary, base = box("请输入您的工资金额"), box("请输入个人所得税基数")
    after, tax = box("您的税后工资"), box("您所交纳的税额")
    check("the tax panel's boxes are named by their labels", None not in (salary, base, after, tax))
    if None in (salary, base, after, tax):
        return
    salary.queryEditableText().setTextContents("7777.77")
    check("the base box shows the stored base", base.queryText().getText(0, -1) == "1600")
    compute = next((n for n in walk(app) if n.getRoleName() == "push button" and n.name.replace(" ", "") == "计算"),
                   None)
    check("the compute button is named by its caption", compute is not None)
    if compute is None:
        return
    press(compute)
    check("7777.77 with base 1600 gives 860.554 tax",
          wait_for(lambda: tax.queryText().getText(0, -1) == "860.554"))
    check("and 6917.216 after tax", after.queryText().getText(0, -1) == "6917.216")


# The settings panel: every group of controls is named by its own title, as a screen reader
# announces it when the focus enters the group.
SETTINGS_GROUPS = ["参数设置", "抓取公式数据设置", "采用何种方式输出数据到下层软件窗口?", "ESC键处理方式", "弹出缩小热键设置"]


def check_settings(app):
    def groups():
        return [n for n in walk(app) if n.getRoleName() in ("panel", "grouping")]

    wait_for(lambda: any(g.name == "ESC键处理方式" for g in groups()), 10)
    names = [g.name for g in groups()]
    for title in SETTINGS_GROUPS:
        check(f"a group is named {title}", title in names)
    check(f"no two groups share a name {names}", len([n for n in names if n]) == len({n for n in names if n}))
    radio = next((n for n in walk(app) if n.getRoleName() == "radio button" and n.name == "关闭软件"), None)
    check("the radio button 关闭软件 lies in the group ESC键处理方式",
          radio is not None and radio.parent is not None and radio.parent.name == "ESC键处理方式")


app = calculator()
check("the calculator is on the accessibility bus", app is not None)
if app is not None:
    {"keys": check_keys, "tax": check_tax, "settings": check_settings}[sys.argv[1]](app)
sys.exit(1 if failures else 0)
