#The files:
File1 = Directshowsource("/v/a.avi")
File2 = Directshowsource("/v/b, c.mp4")
videoclip = File1 ++ File2

#The effects:
videoclip = Crop (videoclip, 8, 0, 704, 576)
videoclip = Subtitle (videoclip, "Text", x=10, y=20, font="Arial", size=24, text_color=16711680, first_frame=1, last_frame=50)
videoclip = FadeIn (videoclip, 100, color=0, fps=24.0)
videoclip = Letterbox (videoclip, 0, 0, x2=10)
audio = WavSource ("/v/dub.wav")

#Return the results:
return AudioDubEx(videoclip, audio)