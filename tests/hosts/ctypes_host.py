"""A host in Python: one frame of a breathe effect through the C ABI.

usage: python3 ctypes_host.py <path of libOrvoVask.so or OrvoVask.dll>
"""
import ctypes
import sys

I32 = ctypes.c_int32

class RgbColor(ctypes.Structure):
    _fields_ = [("r", I32), ("g", I32), ("b", I32)]

class LedColor(ctypes.Structure):
    _fields_ = [("ledId", I32), ("r", I32), ("g", I32), ("b", I32)]

class Frame(ctypes.Structure):
    _fields_ = [("count", I32), ("records", ctypes.POINTER(LedColor))]

class EffectHandle(ctypes.Structure):
    _fields_ = [("effect", ctypes.c_void_p), ("getFrame", ctypes.c_void_p), ("freeFrame", ctypes.c_void_p)]

if len(sys.argv) != 2:
    print(__doc__.strip(), file=sys.stderr)
    sys.exit(2)
orvo = ctypes.CDLL(sys.argv[1])
orvo.OrvoVaskCreateBreatheEffect.argtypes = [I32, ctypes.POINTER(I32), ctypes.POINTER(RgbColor)]
orvo.OrvoVaskCreateBreatheEffect.restype = ctypes.POINTER(EffectHandle)
orvo.OrvoVaskGetFrame.argtypes = [ctypes.c_void_p, I32]
orvo.OrvoVaskGetFrame.restype = ctypes.POINTER(Frame)
orvo.OrvoVaskFreeFrame.argtypes = [ctypes.POINTER(Frame)]

ids = (I32 * 2)(1, 2)
blue = RgbColor(0, 0, 255)
handle = orvo.OrvoVaskCreateBreatheEffect(2, ids, ctypes.byref(blue))
if not handle:
    sys.exit("the library refused the effect")
frame = orvo.OrvoVaskGetFrame(handle.contents.effect, 750)  # 750 ms in: the colour held
if not frame:
    sys.exit("no frame")
for record in frame.contents.records[: frame.contents.count]:
    print(record.ledId, record.r, record.g, record.b)
orvo.OrvoVaskFreeFrame(frame)
