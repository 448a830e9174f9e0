"""Turns a level's terrain description (a dict) into its Terrain component.

The keys are the component's fields; any left out keep the engine's defaults, so an empty
description is the standard hills round a flat airfield.

    shape        "hills" (default), "valley", "coast", "island", "flat", "desert" or "apron"
    seed         whole number, varies the shape's noise (default 0)
    size         side of the square in metres, centred on the Ground object (default 2000)
    resolution   grid cells a side (default 64, at most 1024)
    heightScale  times every height (default 1)
    flatRadius   metres of flat ground at 0 round the centre for the airfield; the valley's
                 floor half-width, the coast's distance to the shore (default 450)
    image        grayscale image under assets/ (black 0 m, white 100 m times heightScale; top
                 row at +z); replaces the shape
    water        true to draw a water surface where the ground is below waterLevel
    waterLevel   metres (default 0)
    bands        colours by height and slope, the last matching one wins:
                 [{"color": "#rrggbb", "above": metres, "steeper": 0..1}, ...]
"""

SHAPES = ("hills", "valley", "coast", "island", "flat", "desert", "apron")

# Field name, accepted Python types.
FIELDS = {
    "shape": (str,),
    "seed": (int,),
    "size": (int, float),
    "resolution": (int,),
    "heightScale": (int, float),
    "flatRadius": (int, float),
    "image": (str,),
    "water": (bool,),
    "waterLevel": (int, float),
    "bands": (list,),
}
BAND_KEYS = {"color", "above", "steeper"}


def _check(key, value):
    if key not in FIELDS:
        raise ValueError("terrain: unknown key %r (known: %s)" % (key, ", ".join(sorted(FIELDS))))
    types = FIELDS[key]
    if not isinstance(value, types) or (isinstance(value, bool) and bool not in types):
        raise ValueError("terrain: %s must be %s, got %r" % (key, " or ".join(t.__name__ for t in types), value))
    if key == "shape" and value not in SHAPES:
        raise ValueError("terrain: shape %r is not one of %s" % (value, ", ".join(SHAPES)))
    if key == "bands":
        for band in value:
            if not isinstance(band, dict) or "color" not in band or not set(band) <= BAND_KEYS:
                raise ValueError("terrain: a band is {\"color\", \"above\", \"steeper\"}, got %r" % (band,))


def component(description):
    """The Terrain component (scene-file form) for `description`."""
    out = {"class": "Terrain"}
    for key, value in description.items():
        _check(key, value)
        out[key] = value
    return out
