#!/usr/bin/python3
# Reads a program's windows through AT-SPI, as a screen reader does (pyatspi), for a11y_e2e.sh.
#
#     a11y_reader.py tree PID [WINDOW]        the tree, or the window so named with what it holds:
#                                             "<indent><role> "<name>"" and relations
#     a11y_reader.py focused PID              role and name of what has the focus
#     a11y_reader.py text PID ROLE NAME       the whole text of the element of that role and name
#     a11y_reader.py actions PID ROLE NAME    its actions, "<name> <key binding>" a line
#     a11y_reader.py act PID ROLE NAME ACTION performs its action so named
#
# Exits 1 when the program, or such an element, is not on the bus (yet).
import sys

import pyatspi

RELATIONS = {
    pyatspi.RELATION_LABELLED_BY: "labelled-by",
    pyatspi.RELATION_LABEL_FOR: "label-for",
}


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    sys.exit(1)


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def relations(node):
    for relation in node.getRelationSet():
        kind = RELATIONS.get(relation.getRelationType())
        if kind:
            for i in range(relation.getNTargets()):
                yield f'{kind} "{relation.getTarget(i).name}"'


def element(pid, role, name):
    for node, _ in walk(application(pid)):
        if node.getRoleName() == role and node.name == name:
            return node
    sys.exit(1)


def window(pid, name):
    for node in application(pid):
        if node is not None and node.name == name:
            return node
    sys.exit(1)


def tree(pid, name=None):
    top = application(pid) if name is None else window(pid, name)
    for node, depth in walk(top):
        line = "  " * depth + f'{node.getRoleName()} "{node.name}"'
        print(" ".join([line, *relations(node)]))


def focused(pid):
    for node, _ in walk(application(pid)):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            print(f'{node.getRoleName()} "{node.name}"')
            return
    sys.exit(1)


def text(pid, role, name):
    sys.stdout.write(element(pid, role, name).queryText().getText(0, -1))


def actions(pid, role, name):
    action = element(pid, role, name).queryAction()
    for i in range(action.nActions):
        print(action.getName(i), action.getKeyBinding(i))


def act(pid, role, name, wanted):
    action = element(pid, role, name).queryAction()
    for i in range(action.nActions):
        if action.getName(i) == wanted:
            sys.exit(0 if action.doAction(i) else 1)
    sys.exit(1)


if __name__ == "__main__":
    command, pid, *rest = sys.argv[1:]
    {"tree": tree, "focused": focused, "text": text, "actions": actions, "act": act}[command](
        int(pid), *rest
    )
