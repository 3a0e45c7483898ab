REM Updated to Orvane 10 format by CScrimig 9.0
WITHOBJECT "Orvane.Automation.9"
	.ApplyFountainFill 1, 2, 3, 4, 5, 6, 7, 8
	.SetFountainFillColor 0, 5, 255, 0, 0, 0
	.SetFountainFillColor 100, 5, 0, 0, 255, 0
	.SetOutlineColor 5, 255, 0, 0, 0
	.ConvertColor 5, 255, 0, 0, 0, 7, m, a, b, c
	.StoreColor 5, 255, 0, 0, 0, 0, 0, 0, 0
	.ApplyFountainFill 1, 2, 3, 4, 5, 6, 7, 8
	.EffectLensFlare 50, 25, 3, 4, 5, 6, 7, 8, 9
	.MaskGrow 5
	.EffectSwirl \\
	    45
	.ColorMaskLoad "a.msk"
	.FadeLastCommand
END WITHOBJECT
