"""Small builders for scene-file JSON: objects, UI rectangles, images, texts, buttons.
Panels, buttons and bars take their look from theme.py."""
import json

import theme

FULL = ([0, 0], [1, 1])
CENTER = ([0.5, 0.5], [0.5, 0.5])


def obj(name, components=None, children=None, active=True, tag=None, position=None,
        rotation=None, scale=None, layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rect(anchors=CENTER, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"class": "RectTransform", "anchorMin": list(anchors[0]), "anchorMax": list(anchors[1]),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def anchor_at(x, y):
    return ([x, y], [x, y])


def image_c(color, **extra):
    c = {"class": "Image", "color": color}
    c.update(extra)
    return c


def text_c(text, size=28, color="#ffffff", align="MiddleCenter", raycast=False):
    return {"class": "Text", "text": text, "fontSize": size, "color": color, "alignment": align,
            "raycastTarget": raycast}


def binding(target, component, method, arg=None):
    b = {"target": target, "component": component, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def panel(name, children, active=True, color=None, anchors=FULL, pos=(0, 0), size=(0, 0),
          extra=None):
    comps = [rect(anchors, pos, size)]
    if color:
        comps.append(theme.panel_image(color, anchors, size))
    if extra:
        comps.extend(extra)
    return obj(name, comps, children, active)


def label(name, text, pos=(0, 0), size=(400, 60), font=28, color="#ffffff", anchors=CENTER,
          align="MiddleCenter", active=True, pivot=(0.5, 0.5)):
    return obj(name, [rect(anchors, pos, size, pivot), text_c(text, font, color, align)], active=active)


def button(name, text, pos, size, clicks, color="#2f6fb5", font=26, anchors=CENTER,
           children=None, active=True, interactable=True, extra=None):
    comps = [rect(anchors, pos, size)] + theme.button_components(color, interactable, clicks)
    if extra:
        comps.extend(extra)
    kids = [label("Label", text, size=(0, 0), font=font, anchors=FULL)] if text else []
    if children:
        kids.extend(children)
    return obj(name, comps, kids, active)


def bar(name, pos, size, fill_color=None, back_color="#20304a", anchors=CENTER, fill=0):
    """A horizontal progress bar: the child "Fill" carries the filled image, `fill` of it shown."""
    inset = -min(8, size[1] // 3)
    return obj(name, [rect(anchors, pos, size), image_c(back_color, sprite=theme.PILL)], [
        obj("Fill", [rect(FULL, (0, 0), (inset, inset)),
                     image_c(fill_color or theme.BAR_FILL, sprite=theme.PILL, fillMethod="Horizontal", fillOrigin=0,
                             fillAmount=fill)]),
    ])


def box(name, position, size, tag=None, trigger=False, rotation=None, components=None, children=None,
        active=True):
    comps = [{"class": "BoxCollider", "size": list(size), "isTrigger": trigger}] + (components or [])
    return obj(name, comps, children, tag=tag, position=position, rotation=rotation, active=active)


def mesh(name, mesh_name, position=(0, 0, 0), rotation=None, scale=None, color=None):
    c = {"class": "MeshRenderer", "mesh": mesh_name}
    if color:
        c["color"] = color
    return obj(name, [c], position=position, rotation=rotation, scale=scale)


def write(path, data):
    """A scene or template file as the engine reads it (one space of indent, a final newline)."""
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
