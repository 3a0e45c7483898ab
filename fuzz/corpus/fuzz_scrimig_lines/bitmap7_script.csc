REM Release 7 bitmap editor script
WITHOBJECT "BRISEL.AUTOMATION.7"
	.ObjectNew
	.ObjectDropShadow 1, 3, 4, 1, 2, 3, 4, 5
	.ObjectSkew 2.5, 150, 3
	.ObjectRotate 1, 2, 900, 4, 5
	.ObjectVisible 1, 2
	.SetPaperColor 5, 0, 0, 255, 0
	.GradientTool 1, 2, 3
	.SetPaintColor 5, 255, 0, 0, 0
	.SetPaintColor 5, 0, 255, 0, 0
	.Gradient 1, 2, 10, 20, 30, 40, 50, 60
	.TextTool 10, 20, "ab" + CHR(13) + "cd"
	.TextSettings 700, TRUE, FALSE, 1, "Arial", 24, x, 5, 2, y, z
	.ImageReplaceColors 0, 1024, 512, 120, 0, 0, 7, 8
END WITHOBJECT
