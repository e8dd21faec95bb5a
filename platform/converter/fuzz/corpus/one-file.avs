#The files:
File1 = Directshowsource("/v/a.avi")
videoclip = File1

#The effects:
videoclip = TurnLeft (videoclip)
videoclip = AddBorders (videoclip, 0, 0, 0, 0)
videoclip = Blur (videoclip, 1)
videoclip = Reverse (videoclip)

#Return the results:
return videoclip